#pragma once
#include <string>

namespace engine
{
/// Short messages at the bottom of the screen, one at a time, each for its own duration, in the order
/// shown. Rich-text tags are allowed. Without an interface module the text only goes to the log.
class Toast
{
  public:
    static constexpr float kDefaultSeconds = 2.0f;

    static void Show(const std::string& text, float duration = kDefaultSeconds);
    /// The text on screen now; empty when none.
    static std::string current();
    /// Messages waiting behind the current one.
    static int pendingCount();
};
} // namespace engine
