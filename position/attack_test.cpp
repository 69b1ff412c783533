#include "position/attack_test.h"

int is_attacked(int, int) { return 0; }
