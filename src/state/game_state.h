#pragma once
#include <cstdint>

// All the game's state: one record, `game`, that every step reads and writes.

// The play field is a 640 x 640 square, origin top-left, y downwards.
constexpr int kFieldSize = 640;

// A run's frames are counted from 0; the ending comes after the frame that ran with this count.
constexpr std::int32_t kLastFrameOfRun = 7180;

// The player's angel. Positions are the sprite's centre in play-field pixels, y downwards.
struct Angel {
  float x;
  float y;
  float vy;
  float gravity;
  float knock_vx;  // push from an enemy contact, added to x every frame
  float radius;
  std::uint8_t jumping;
  std::uint8_t gliding;
  std::uint8_t jump_latch;    // Space must be released before the next jump
  std::uint8_t waiting;       // out of play: start of a run, or after a fall
  std::int32_t lock_timer;    // frames left with the controls locked
  std::int32_t loss_pending;  // a fall's loss of souls is still to come
};

struct Cloud {
  bool active;
  float x;
  float y;
  float vy;
};

// The kinds of enemy, the values of Enemy::kind.
constexpr std::int32_t kImp = 1;         // sinks diagonally and turns at the walls
constexpr std::int32_t kDemon = 2;       // steers towards the angel
constexpr std::int32_t kSpringHead = 3;  // sways from side to side; throws the angel upwards
constexpr std::int32_t kReaper = 4;      // dashes at the angel in the second half of a run

struct Enemy {
  bool active;
  std::int32_t kind;  // kImp .. kReaper
  float x;
  float y;
  float vx;
  float vy;
  float radius;
  std::int32_t age;
};

// Souls come in three kinds, 0 to 2, which differ only in their sheet.
constexpr int kSoulKinds = 3;

struct Soul {
  bool active;
  std::int32_t kind;  // 0..2: which sheet it is drawn from
  float x;
  float y;
  float vx;
  float vy;
  float radius;
};

struct LostSoul {
  bool active;
  std::int32_t kind;
  float x;
  float y;
  float vx;
  float vy;
};

// Clouds, enemies and souls each live in a ring of slots, filled in turn.
constexpr int kRingSize = 30;
constexpr int kLostSoulCount = 5;

struct GameState {
  Angel angel;
  Cloud clouds[kRingSize];
  std::int32_t cloud_next;
  Enemy enemies[kRingSize];
  std::int32_t enemy_next;
  Soul souls[kRingSize];
  std::int32_t soul_next;
  LostSoul lost_souls[kLostSoulCount];
  std::int32_t frame_count;
  std::int32_t soul_count;

  // images: the handles, numbered after the kinds they draw (the files keep their own names)
  std::int32_t title_image;
  std::int32_t angel_stand_tiles[4];
  std::int32_t angel_jump_tiles[4];
  std::int32_t angel_glide_tiles[4];
  std::int32_t enemy1_tiles[9];  // the imp (kImp), from zako1.bmp
  std::int32_t enemy3_tiles[6];  // the spring head (kSpringHead), from zako3.bmp
  std::int32_t enemy2_tiles[4];  // the demon (kDemon), from zako4.bmp
  std::int32_t soul_tiles[kSoulKinds][5];
  std::int32_t enemy4_image;  // the reaper (kReaper), from death.bmp
  std::int32_t cloud_image;
  std::int32_t backdrop_image;
  std::int32_t plate1_image;
  std::int32_t plate2_image;
  std::int32_t ending_images[4];

  // sounds
  std::int32_t jump_sound;
  std::int32_t get_sound;
  std::int32_t hit_sound;
  std::int32_t miss_sound;
  std::int32_t spring_sound;
  std::int32_t death_sound;

  std::uint32_t hud_red;
  std::uint32_t hud_blue;
};

extern GameState game;
