/*
 * Copies clipboard text out of SDL's buffer before freeing it, and null-terminates outgoing text,
 * since a string_view need not be.
 */
#include "platform/sdl_clipboard.hpp"

#include <SDL.h>

namespace tierfall::platform {

std::string SdlClipboard::text() const {
    char* held = SDL_GetClipboardText();
    if (!held) return {};
    std::string text(held);
    SDL_free(held);
    return text;
}

bool SdlClipboard::set_text(std::string_view text) { return SDL_SetClipboardText(std::string(text).c_str()) == 0; }

}  // namespace tierfall::platform
