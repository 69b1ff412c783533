#include "search/computer_turn.h"

turn_data turn;
iteration_hook iteration_report = nullptr;

void computer_turn(int, int) {}

void follow_mate_line() {}
