#pragma once
// Points the process-wide save store at a fresh temporary folder for one test.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "engine/store/save_store.h"

class TempSaveStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::random_device rd;
        dir_ = std::filesystem::temp_directory_path() /
               ("washday-records-test-" + std::to_string(rd()));
        engine::SaveStore::SetDataDir(dir_);
    }
    void TearDown() override {
        engine::SaveStore::SetDataDir({});
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    std::filesystem::path dir_;
};
