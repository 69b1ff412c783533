#include "search/alpha_beta.h"

search_data search;

void count_repetitions(int16_t& count) { count = 0; }

int alpha_beta(int, int, int, int, int, search_line&, int16_t&) { return 0; }
