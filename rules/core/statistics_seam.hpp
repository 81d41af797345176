// What the run core reports to the progression record's statistics.
//
// The progression record implements this; tests use a double. Changes are kept in memory and
// written with the record's next save.
#pragma once

#include <cstdint>
#include <string_view>

namespace tierfall {

class StatisticsSeam {
public:
    virtual ~StatisticsSeam() = default;
    // The statistic becomes `value` when that is higher than what it holds ("Highest Attack").
    virtual void raise_statistic(std::string_view name, std::int64_t value) = 0;
};

}  // namespace tierfall
