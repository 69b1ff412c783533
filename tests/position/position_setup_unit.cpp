// The FEN set-up belongs to the headless tool; the tests set up their positions with the same code.
#include "tools/ochess_tool/position_setup.cpp"  // NOLINT(bugprone-suspicious-include)
