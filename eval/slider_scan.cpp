#include "eval/slider_scan.h"

void slider_scan(int, int&, int& count) { count = 0; }
void king_safety(int, int&) {}
int trapped(int, int) { return 0; }
