// The transfer dialog's two buttons: "copy" puts the progression's signed string on the
// clipboard, "load" reads one from it and joins its record into the progression. Each answers
// with the status the dialog shows (a translation key).
#pragma once

#include <string_view>

#include "platform/storage/clipboard.hpp"
#include "rules/progression/player_progression.hpp"
#include "rules/progression/transfer.hpp"

namespace tierfall::platform {

// LABEL_COPIED, or LABEL_INVALID_SAVE_STRING when the clipboard refused the text.
std::string_view copy_progression(const PlayerProgression& progression, Clipboard& clipboard,
                                  const TransferSigner& signer);
// LABEL_LOADED with the record joined and saved at once; LABEL_INVALID_SAVE_STRING, with the
// progression unchanged, for anything but a valid string.
std::string_view load_progression(PlayerProgression& progression, const Clipboard& clipboard,
                                  const TransferSigner& signer);

}  // namespace tierfall::platform
