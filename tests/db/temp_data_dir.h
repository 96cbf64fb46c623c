// A fresh data folder per test, removed afterwards, with the SQL plugin on it.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>

#include "db/db_batch.h"
#include "db/sql_plugin.h"

namespace tavrun::db::testing {

inline std::filesystem::path make_temp_dir() {
  static std::atomic<int> counter{0};
  auto dir = std::filesystem::temp_directory_path() /
             ("tavrun-db-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  std::filesystem::remove_all(dir);
  return dir;
}

class PluginTest : public ::testing::Test {
 protected:
  PluginTest() : dir_(make_temp_dir()), data_dir_(dir_ / "data"), plugin_(data_dir_) {}
  ~PluginTest() override { std::filesystem::remove_all(dir_); }

  // Loads tavrun.db the way the desktop driver does.
  void load() {
    auto result = plugin_.load({{"db", kConnectionString}});
    ASSERT_TRUE(result.ok()) << result.value();
    for (const char* pragma : {"PRAGMA foreign_keys = ON", "PRAGMA journal_mode = WAL"}) {
      ASSERT_TRUE(execute(pragma).ok());
    }
  }

  shell::CommandResult execute(const std::string& query, shell::Json values = shell::Json::array()) {
    return plugin_.execute({{"db", kConnectionString}, {"query", query}, {"values", std::move(values)}});
  }
  shell::CommandResult select(const std::string& query, shell::Json values = shell::Json::array()) {
    return plugin_.select({{"db", kConnectionString}, {"query", query}, {"values", std::move(values)}});
  }
  // A db_batch call as the command channel makes it: decoded from the text, then run.
  shell::CommandResult run_raw(std::string_view raw) {
    BatchArgs args;
    std::string error;
    if (!decode_batch_args(raw, args, error)) return shell::CommandResult::failure(shell::FailureCode::bad_request, error);
    return db_batch(plugin_, args);
  }
  shell::CommandResult batch(const shell::Json& stmts) {
    return run_raw(shell::Json{{"db", kConnectionString}, {"stmts", stmts}}.dump());
  }
  // The rows of a query that must work.
  shell::Json rows(const std::string& query) {
    auto result = select(query);
    EXPECT_TRUE(result.ok()) << query << ": " << result.value();
    return result.value();
  }

  std::filesystem::path dir_;
  std::filesystem::path data_dir_;
  SqlPlugin plugin_;
};

}  // namespace tavrun::db::testing
