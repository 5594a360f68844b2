#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/runtime/Log.h"

/// A fresh data folder per test, and the log lines the test caused.
class StorageFixture : public ::testing::Test
{
  protected:
    void SetUp() override;
    void TearDown() override;

    std::filesystem::path Data(const std::string& relative) const { return dataDir_ / relative; }
    static std::string ReadText(const std::filesystem::path& path);
    static void WriteText(const std::filesystem::path& path, const std::string& text);
    /// Every file name in the folder, sorted.
    static std::vector<std::string> FilesIn(const std::filesystem::path& folder);
    bool Logged(engine::LogKind kind, const std::string& part) const;

    std::filesystem::path dataDir_;
    std::vector<std::pair<engine::LogKind, std::string>> log_;

  private:
    engine::LogSubscription logSub_;
};
