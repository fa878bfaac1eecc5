// A test that runs in a fresh directory under /tmp: the working directory
// is moved there for the test and put back afterwards, and the directory is
// removed with all it holds.
#pragma once

#include "support/file_bytes.h"
#include "support/system_state.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <system_error>

#include <stdlib.h>

class InTempDir : public ::testing::Test {
protected:
    void SetUp() override
    {
        char name[] = "/tmp/trovex-test-XXXXXX";
        ASSERT_NE(::mkdtemp(name), nullptr);
        dir_ = name;
        old_cwd_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_);
    }
    void TearDown() override
    {
        std::filesystem::current_path(old_cwd_);
        make_removable(dir_);
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    std::filesystem::path dir_;
    std::filesystem::path old_cwd_;
};
