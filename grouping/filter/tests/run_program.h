// Runs a program as a shell would, with its standard input from a file of
// the given text and its output and messages caught, for the end-to-end
// tests of regroup.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace regroup_test {

struct Outcome {
  std::string out;
  std::string err;
  int status = -1;  // the exit status, or -1 when a signal ended it
  int signal = 0;   // the signal that ended it
};

inline std::string TemporaryPath(std::string_view name) {
  const char* folder = std::getenv("TMPDIR");
  return std::string(folder != nullptr ? folder : "/tmp") + "/regroup_test_" + std::to_string(getpid()) + "_" +
         std::string(name);
}

inline void WriteFile(const std::string& path, std::string_view text) {
  std::ofstream(path, std::ios::binary).write(text.data(), static_cast<std::streamsize>(text.size()));
}

inline std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

struct Redirect {
  std::string input;                     // the text given as standard input
  std::string outputPath;                // where standard output goes; empty: caught
  int outputFd = -1;                     // or this descriptor (a pipe's end)
  std::vector<std::string> environment;  // NAME=value, over the test's own
};

inline Outcome RunProgram(const std::vector<std::string>& arguments, const Redirect& redirect) {
  const std::string inPath = TemporaryPath("in");
  const std::string outPath = redirect.outputPath.empty() ? TemporaryPath("out") : redirect.outputPath;
  const std::string errPath = TemporaryPath("err");
  WriteFile(inPath, redirect.input);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, inPath.c_str(), O_RDONLY, 0);
  if (redirect.outputFd >= 0) {
    posix_spawn_file_actions_adddup2(&actions, redirect.outputFd, 1);
  } else {
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  }
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  std::vector<std::string> environment;
  for (char** e = environ; *e != nullptr; ++e) environment.emplace_back(*e);
  for (const std::string& setting : redirect.environment) environment.push_back(setting);
  std::vector<char*> envp;
  envp.reserve(environment.size() + 1);
  for (std::string& setting : environment) envp.push_back(setting.data());
  envp.push_back(nullptr);
  std::vector<std::string> args = arguments;
  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  Outcome outcome;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) {
    outcome.err = "could not start " + arguments[0];
    posix_spawn_file_actions_destroy(&actions);
    return outcome;
  }
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  waitpid(pid, &status, 0);
  if (WIFEXITED(status)) outcome.status = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) outcome.signal = WTERMSIG(status);
  if (redirect.outputPath.empty() && redirect.outputFd < 0) outcome.out = ReadFile(outPath);
  outcome.err = ReadFile(errPath);
  std::remove(inPath.c_str());
  if (redirect.outputPath.empty()) std::remove(outPath.c_str());
  std::remove(errPath.c_str());
  return outcome;
}

}  // namespace regroup_test
