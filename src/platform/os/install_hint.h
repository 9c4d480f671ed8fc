#pragma once
// What a player whose game cannot find its files is told to do, in the way of this system.
namespace platform {

// Ends the line that names the places looked in: how the files come to be where they belong.
const char* HowToPutTheFilesInPlace();

}  // namespace platform
