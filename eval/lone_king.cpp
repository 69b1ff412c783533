#include "eval/lone_king.h"

void lone_king_score(int, int16_t& score) { score = 0; }
int pawn_race_score(int, int, int, int, int, int) { return 0; }
int kbnk_score(int, int, int) { return 0; }
