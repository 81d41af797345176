// The system clipboard as the game uses it (the transfer string, a run's seed): SDL's in the
// game (platform/sdl_clipboard.hpp), one in memory where there is no display.
#pragma once

#include <string>
#include <string_view>

namespace tierfall::platform {

class Clipboard {
public:
    virtual ~Clipboard() = default;
    // The clipboard's text; empty when it holds none.
    virtual std::string text() const = 0;
    // False when the system refused it.
    virtual bool set_text(std::string_view text) = 0;
};

class MemoryClipboard final : public Clipboard {
public:
    MemoryClipboard() = default;
    explicit MemoryClipboard(std::string text) : text_(std::move(text)) {}
    std::string text() const override { return text_; }
    bool set_text(std::string_view text) override {
        text_ = std::string(text);
        return true;
    }

private:
    std::string text_;
};

}  // namespace tierfall::platform
