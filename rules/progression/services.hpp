// What the progression needs of the machine: somewhere to keep the record, and the platform's
// service for achievements and the cloud copy. The rules only call these; the platform layer
// implements them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tierfall {

struct GameSave;
struct Metaprogression;

// Keeps the whole record (the cloud copy first, then the file).
class ProgressionSink {
public:
    virtual ~ProgressionSink() = default;
    virtual void store(const Metaprogression& record) = 0;
};

// Keeps the saved run (the file `last_save`), written each time the record changes.
class SavedRunSink {
public:
    virtual ~SavedRunSink() = default;
    virtual void store(const GameSave& save) = 0;
};

// The platform's service.
class PlatformService {
public:
    virtual ~PlatformService() = default;
    // An earned achievement, by its identifier; one already earned changes nothing.
    virtual void unlock_achievement(std::string_view id) = 0;
    // The record's full JSON form as the cloud copy.
    virtual void save_metaprogression(std::string_view json) = 0;
    // The cloud copy's text, or none.
    virtual std::optional<std::string> load_metaprogression() = 0;
};

// The service of a platform without achievements or a cloud copy (the phones): it reports
// nothing and keeps nothing.
class NullService final : public PlatformService {
public:
    void unlock_achievement(std::string_view) override {}
    void save_metaprogression(std::string_view) override {}
    std::optional<std::string> load_metaprogression() override { return std::nullopt; }
};

}  // namespace tierfall
