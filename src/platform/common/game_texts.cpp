/*
 * Gathers two generated lists of texts into arrays and derives each count from its array, so the
 * two cannot disagree.
 */
#include "platform/common/game_texts.h"

namespace platform {

const char* const kGameTexts[] = {
#include "game_texts.inc"
};
const std::size_t kGameTextCount = sizeof kGameTexts / sizeof kGameTexts[0];

const char* const kOverlayTexts[] = {
#include "overlay_texts.inc"
};
const std::size_t kOverlayTextCount = sizeof kOverlayTexts / sizeof kOverlayTexts[0];

}  // namespace platform
