/*
 * Carries a progression record out to the clipboard as a signed string and back in, answering with
 * a status key either way.
 */
#include "platform/storage/progression_transfer.hpp"

namespace tierfall::platform {

std::string_view copy_progression(const PlayerProgression& progression, Clipboard& clipboard,
                                  const TransferSigner& signer) {
    return clipboard.set_text(export_progression(progression.record(), signer)) ? kTransferCopied : kTransferInvalid;
}

std::string_view load_progression(PlayerProgression& progression, const Clipboard& clipboard,
                                  const TransferSigner& signer) {
    // The import decides before the progression is touched, so a refused string changes nothing.
    // Both directions need signers with the same key.
    const std::optional<Metaprogression> incoming = import_progression(clipboard.text(), signer);
    if (!incoming) return kTransferInvalid;
    progression.import_record(*incoming);
    return kTransferLoaded;
}

}  // namespace tierfall::platform
