// The system clipboard through SDL (the video subsystem must be running).
#pragma once

#include "platform/storage/clipboard.hpp"

namespace tierfall::platform {

class SdlClipboard final : public Clipboard {
public:
    std::string text() const override;
    bool set_text(std::string_view text) override;
};

}  // namespace tierfall::platform
