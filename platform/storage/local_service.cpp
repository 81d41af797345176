/*
 * Stores achievements as a JSON array of strings and the cloud copy as the text it is handed, both
 * through read_file and write_atomically. No list is held in memory: achieved reads the file on
 * each call, and unlock_achievement adds to what it returns. Failed writes end as a console line,
 * since the callers get no result.
 */
#include "platform/storage/local_service.hpp"

#include <system_error>

#include <nlohmann/json.hpp>

#include "base/console.hpp"
#include "platform/storage/atomic_file.hpp"

namespace tierfall::platform {

namespace {
constexpr std::size_t kMaxAchievementBytes = 64 * 1024;
constexpr std::size_t kMaxCloudBytes = 4 * 1024 * 1024;
}  // namespace

LocalService::LocalService(std::filesystem::path folder) : folder_(std::move(folder)) {}

std::vector<std::string> LocalService::achieved() const {
    const ReadFile file = read_file(folder_ / "achievements", kMaxAchievementBytes);
    if (!file.bytes) return {};
    // With exceptions turned off, text that is not JSON gives a discarded value, which fails the
    // is_array test below and so yields an empty list.
    const nlohmann::json list = nlohmann::json::parse(*file.bytes, nullptr, false);
    std::vector<std::string> ids;
    if (!list.is_array()) return ids;
    for (const nlohmann::json& id : list)
        if (id.is_string()) ids.push_back(id.get<std::string>());
    return ids;
}

void LocalService::unlock_achievement(std::string_view id) {
    std::vector<std::string> ids = achieved();
    for (const std::string& earned : ids)
        if (earned == id) return;
    ids.emplace_back(id);
    const FileResult written = write_atomically(folder_ / "achievements", nlohmann::json(ids).dump());
    if (!written.ok) console_line("services: the achievement " + std::string(id) + " is not kept (" + written.error + ")");
}

void LocalService::save_metaprogression(std::string_view json) {
    std::error_code ec;
    // The error code is not examined: if the folder cannot be made, the write below fails and
    // reports it.
    std::filesystem::create_directories(folder_ / "cloud", ec);
    const FileResult written = write_atomically(folder_ / "cloud" / "metaprogression", json);
    if (!written.ok) console_line("services: the cloud copy is not written (" + written.error + ")");
}

std::optional<std::string> LocalService::load_metaprogression() {
    const ReadFile file = read_file(folder_ / "cloud" / "metaprogression", kMaxCloudBytes);
    // A missing copy is normal before the first save, so it is not reported.
    if (!file.bytes && !file.missing) console_line("services: the cloud copy is not read (" + file.error + ")");
    return file.bytes;
}

}  // namespace tierfall::platform
