#include "eval/position_score.h"

score_data eval_score;

int static_score(int, int, int, int, int) { return 0; }
void position_score(int, int16_t& score) { score = 0; }
int piece_score(int, int) { return 0; }
