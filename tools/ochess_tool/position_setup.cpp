#include "tools/ochess_tool/position_setup.h"

bool setup_position_from_fen(const char*, int& side, std::string& error) {
    side = 0;
    error = "not yet";
    return false;
}
