/*
 * Defines the shared ordering data; its four functions leave it untouched.
 */
#include "search/move_ordering.h"

ordering_data ordering;

void reset_move_ordering() {}

void load_ordering_context(int) {}

void record_best_move(int, int, int, const move_node&, int, int) {}

void pick_best(int, int) {}
