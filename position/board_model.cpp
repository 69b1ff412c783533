#include "position/board_model.h"

position_data position;
distance_table king_distance;
distance_table manhattan_distance;
ray_table ray_continue;
ray_table ray_break;

namespace {

constexpr std::array<std::array<char, 3>, SQUARE_COUNT> make_square_names() {
    std::array<std::array<char, 3>, SQUARE_COUNT> names{};
    for (int square = 0; square < SQUARE_COUNT; square++) {
        names[square] = {static_cast<char>('a' + file_of(square)), static_cast<char>('1' + rank_of(square)), 0};
    }
    return names;
}

}  // namespace

const std::array<std::array<char, 3>, SQUARE_COUNT> square_names = make_square_names();

void init_distances() {}

void build_ray_tables() {}

void init_ray_tables() { build_ray_tables(); }
