// A fresh folder under /tmp for one test, removed with everything in it when the test ends.
#pragma once

#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <system_error>

#include <gtest/gtest.h>

namespace tierfall::testing {

class TempFolder : public ::testing::Test {
protected:
    void SetUp() override {
        char name[] = "/tmp/tierfall-test-XXXXXX";
        ASSERT_NE(::mkdtemp(name), nullptr);
        folder = name;
        ::chmod(name, 0755);
    }
    void TearDown() override {
        ::chmod(folder.c_str(), 0755);
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }

    std::filesystem::path folder;
};

}  // namespace tierfall::testing
