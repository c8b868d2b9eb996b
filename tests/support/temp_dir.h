// A fresh folder under the system's temporary directory for one test, removed with the test, so
// tests never see each other's files or the user's data folder.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <unistd.h>

namespace test_support {

class TempDir {
public:
    // The folder's name starts with "scentstack-<area>-" and names the running test.
    explicit TempDir(std::string_view area) {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = "scentstack-" + std::string(area) + "-" + info->test_suite_name() + "-" + info->name() + "-" +
                           std::to_string(::getpid());
        for (char& c : name)
            if (c == '/') c = '_';
        m_path = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(m_path);
        std::filesystem::create_directories(m_path);
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

} // namespace test_support
