// SPDX-License-Identifier: GPL-3.0-or-later
#include "position/board_model.h"

#include <cstdlib>

position_data position;

square_table position_data::kinds() const {
    square_table kind{};
    for (int s = 0; s < SQUARE_COUNT; s++) kind[s] = board[s].kind;
    return kind;
}

square_table position_data::sides() const {
    square_table side{};
    for (int s = 0; s < SQUARE_COUNT; s++) side[s] = board[s].side;
    return side;
}

void position_data::set_men(const square_table& kind, const square_table& side) {
    for (int s = 0; s < SQUARE_COUNT; s++) {
        board[s].kind = kind[s];
        board[s].side = side[s];
    }
}

void position_data::clear_men() {
    for (int s = 0; s < SQUARE_COUNT; s++) {
        board[s].kind = NO_PIECE;
        board[s].side = NEUTRAL;
    }
}
distance_table king_distance;
distance_table manhattan_distance;
ray_table ray_continue;
ray_table ray_break;

namespace {

constexpr std::array<std::array<char, 3>, SQUARE_COUNT> make_square_names() {
    std::array<std::array<char, 3>, SQUARE_COUNT> names{};
    for (int square = 0; square < SQUARE_COUNT; square++) {
        names[square] = {static_cast<char>('a' + file_of(square)), static_cast<char>('1' + rank_of(square)),
                         0};
    }
    return names;
}

// A 10 x 12 board around the real one: one border file each side, two border ranks above and
// below, so that one step of any piece from a real square lands inside the array.
constexpr int MAILBOX_SIZE = 120;
constexpr int MAILBOX_FIRST = 21;  // cell of a1; cell = 21 + file + 10 x rank
constexpr int DIRECTIONS = 8;

constexpr std::array<int16_t, MAILBOX_SIZE> make_mailbox() {
    std::array<int16_t, MAILBOX_SIZE> cells{};
    for (int i = 0; i < MAILBOX_SIZE; i++) cells[i] = -1;
    for (int square = 0; square < SQUARE_COUNT; square++) {
        cells[MAILBOX_FIRST + file_of(square) + 10 * rank_of(square)] = static_cast<int16_t>(square);
    }
    return cells;
}
constexpr std::array<int16_t, MAILBOX_SIZE> mailbox_square = make_mailbox();

// Mailbox offsets of each ray type's directions: +1 one file towards h, +10 one rank towards 8.
// The order of the directions is the order in which the moves are generated.
constexpr std::array<std::array<int16_t, DIRECTIONS>, RAY_TYPES> ray_steps = {{
    {0, 0, 0, 0, 0, 0, 0, 0},
    {10, 9, 11, 0, 0, 0, 0, 0},
    {8, -8, 12, -12, 19, -19, 21, -21},
    {9, 11, -9, -11, 0, 0, 0, 0},
    {1, 10, -1, -10, 0, 0, 0, 0},
    {1, 10, -1, -10, 9, 11, -9, -11},
    {1, 10, -1, -10, 9, 11, -9, -11},
    {-10, -9, -11, 0, 0, 0, 0, 0},
}};
// The most steps along one direction.
constexpr std::array<int16_t, RAY_TYPES> ray_reach = {0, 2, 1, 7, 7, 7, 1, 2};

// The squares of one ray, nearest first.
struct ray_squares {
    std::array<int16_t, 7> squares{};  // the squares reached
    int count = 0;                     // how many
};

bool is_pawn_rays(int type) {
    return type == 1 || type == BLACK_PAWN_RAYS;
}

ray_squares build_ray(int type, int origin, int direction) {
    ray_squares ray;
    const int step = ray_steps[type][direction];
    if (step == 0) return ray;
    // A pawn goes two squares only straight ahead and only from a pawns' start rank.
    int reach = ray_reach[type];
    if (is_pawn_rays(type) && (direction != 0 || start_kind[origin] != PAWN)) reach = 1;
    int cell = MAILBOX_FIRST + file_of(origin) + 10 * rank_of(origin);
    for (int i = 0; i < reach; i++) {
        cell += step;
        const int square = mailbox_square[cell];
        if (square < 0) break;
        ray.squares[ray.count++] = static_cast<int16_t>(square);
    }
    return ray;
}

void link_origin(int type, int origin) {
    auto& next = ray_continue[type][origin];
    auto& jump = ray_break[type][origin];
    std::array<ray_squares, DIRECTIONS> rays{};
    for (int d = 0; d < DIRECTIONS; d++) rays[d] = build_ray(type, origin, d);

    if (is_pawn_rays(type)) {
        // Forward squares through ray_continue, capture squares through ray_break.
        if (rays[0].count > 0) {
            next[origin] = static_cast<uint8_t>(rays[0].squares[0]);
            if (rays[0].count > 1) next[rays[0].squares[0]] = static_cast<uint8_t>(rays[0].squares[1]);
        }
        std::array<int, 2> captures{};
        int capture_count = 0;
        for (int d = 1; d <= 2; d++) {
            if (rays[d].count > 0) captures[capture_count++] = rays[d].squares[0];
        }
        if (capture_count > 0) jump[origin] = static_cast<uint8_t>(captures[0]);
        if (capture_count > 1) jump[captures[0]] = static_cast<uint8_t>(captures[1]);
        return;
    }

    // The non-empty rays keep their direction order; each one's squares lead to the next square
    // of the ray, or when occupied (or at the end) to the first square of the next ray.
    std::array<int, DIRECTIONS> used{};
    int used_count = 0;
    for (int d = 0; d < DIRECTIONS; d++) {
        if (rays[d].count > 0) used[used_count++] = d;
    }
    if (used_count == 0) return;
    const int first = rays[used[0]].squares[0];
    next[origin] = static_cast<uint8_t>(first);
    jump[origin] = static_cast<uint8_t>(first);
    for (int i = 0; i < used_count; i++) {
        const ray_squares& ray = rays[used[i]];
        const int following = i + 1 < used_count ? rays[used[i + 1]].squares[0] : origin;
        for (int s = 0; s < ray.count; s++) {
            const int square = ray.squares[s];
            next[square] = static_cast<uint8_t>(s + 1 < ray.count ? ray.squares[s + 1] : following);
            jump[square] = static_cast<uint8_t>(following);
        }
    }
}

}  // namespace

const std::array<std::array<char, 3>, SQUARE_COUNT> square_names = make_square_names();

void init_distances() {
    for (int i = 0; i < SQUARE_COUNT; i++) {
        for (int j = 0; j < SQUARE_COUNT; j++) {
            const int df = std::abs(file_of(i) - file_of(j));
            const int dr = std::abs(rank_of(i) - rank_of(j));
            manhattan_distance[i][j] = static_cast<int16_t>(df + dr);
            king_distance[i][j] = static_cast<int16_t>(df > dr ? df : dr);
        }
    }
}

void build_ray_tables() {
    // Every link not set below leads back to the origin, which ends the walk.
    for (int type = 0; type < RAY_TYPES; type++) {
        for (int origin = 0; origin < SQUARE_COUNT; origin++) {
            ray_continue[type][origin].fill(static_cast<uint8_t>(origin));
            ray_break[type][origin].fill(static_cast<uint8_t>(origin));
        }
    }
    for (int type = 1; type < RAY_TYPES; type++) {
        for (int origin = 0; origin < SQUARE_COUNT; origin++) link_origin(type, origin);
    }
}

void init_ray_tables() {
    build_ray_tables();
}
