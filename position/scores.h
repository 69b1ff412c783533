#pragma once

// The scores with a meaning of their own, shared by the search, the screen and the tools.

inline constexpr int MATE_BOUND = 29000;  // scores beyond this in absolute value are mates
