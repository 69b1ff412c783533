#include "eval/stage.h"

stage_data eval_stage;
turn_tables eval_tables;

void build_attacks(int, attack_words& map) { map = {}; }
void update_stage() {}
void prepare_evaluation() {}
void reset_stage() {}
