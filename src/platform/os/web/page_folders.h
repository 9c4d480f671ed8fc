#pragma once
// Where the page keeps things in its file system: the game's files, unpacked from the download
// before the game starts, and the player's, kept in the browser's storage between visits. The page's
// script (page.js) mounts and loads the player's folder under the same name.

namespace platform {

inline constexpr char kPageDataFolder[] = "/volukira";
inline constexpr char kPlayerFolder[] = "/player";

}  // namespace platform
