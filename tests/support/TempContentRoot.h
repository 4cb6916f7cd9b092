#pragma once
// A content root of a test's own: a new folder, unique to this process, that the content
// root points at while the helper lives. The old root comes back and the folder goes when
// the helper is destroyed, also when a failed assertion ends the test early, so one test's
// content never leaks into the next.
#include "platform/core/Resources.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace fen::test {

class TempContentRoot {
public:
    // The tag names the folder in the temporary directory, for whoever finds one left over.
    explicit TempContentRoot(const std::string& tag) : m_Saved(Resources::ContentRoot()) {
        std::string pattern = (std::filesystem::path(testing::TempDir()) /
                               ("fenlow-" + tag + "-" + std::to_string(::getpid()) + "-XXXXXX"))
                                  .string();
        if (mkdtemp(pattern.data()) != nullptr)
            m_Root = pattern;
        EXPECT_FALSE(m_Root.empty()) << "no temporary folder for " << tag;
        Resources::SetContentRoot(m_Root);
    }
    ~TempContentRoot() {
        Resources::SetContentRoot(m_Saved);
        std::error_code ec;
        if (!m_Root.empty())
            std::filesystem::remove_all(m_Root, ec);
    }
    TempContentRoot(const TempContentRoot&) = delete;
    TempContentRoot& operator=(const TempContentRoot&) = delete;

    const std::filesystem::path& path() const { return m_Root; }
    std::filesystem::path operator/(const std::filesystem::path& relative) const { return m_Root / relative; }
    // The root in use before this one (the shipped content, usually).
    const std::filesystem::path& saved() const { return m_Saved; }

    // Writes a file under the root, making its folders.
    void Write(const std::filesystem::path& relative, const std::string& text) const {
        const std::filesystem::path file = m_Root / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }

private:
    std::filesystem::path m_Saved;
    std::filesystem::path m_Root;
};

} // namespace fen::test
