// program_run.h -- starts the built tolvane program as a child process with arguments, environment and input, and collects its outcome.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace program_run {

struct Outcome {
  int status = -1;  // exit status, or -1 when it did not exit normally
  std::string out, err;
};

inline std::string readAll(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline std::string binary() {
  const char* path = std::getenv("TOLVANE_BINARY");
  return path ? path : "";
}

// In a forked child: becomes tolvane with args, or ends with status 127
// when it cannot be started.
[[noreturn]] inline void execProgram(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  std::string program = binary();
  argv.push_back(program.data());
  std::vector<std::string> copy = args;
  for (std::string& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  execv(program.c_str(), argv.data());
  _exit(127);
}

// Starts tolvane with args; env entries "NAME=value" are set and "NAME" alone
// is removed. Returns the child's pid; its output goes to the two files.
inline pid_t spawn(const std::vector<std::string>& args, const std::vector<std::string>& env, const std::string& input,
            const std::string& outPath, const std::string& errPath) {
  std::string inPath = ::testing::TempDir() + "tolvane-e2e-stdin-" + std::to_string(getpid());
  std::ofstream(inPath) << input;
  pid_t pid = fork();
  if (pid == 0) {
    for (const std::string& e : env) {
      size_t eq = e.find('=');
      if (eq == std::string::npos)
        unsetenv(e.c_str());
      else
        setenv(e.substr(0, eq).c_str(), e.substr(eq + 1).c_str(), 1);
    }
    int in = open(inPath.c_str(), O_RDONLY);
    int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    execProgram(args);
  }
  return pid;
}

// Waits at most 30 s: a program that does not end is killed and counts as not exiting.
inline Outcome finish(pid_t pid, const std::string& outPath, const std::string& errPath) {
  Outcome o;
  int status = 0;
  pid_t done = 0;
  for (int waited = 0; waited < 30000 && (done = waitpid(pid, &status, WNOHANG)) == 0; waited += 10)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  if (done == 0) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    status = -1;
  }
  if (done != 0 && WIFEXITED(status)) o.status = WEXITSTATUS(status);
  o.out = readAll(outPath);
  o.err = readAll(errPath);
  return o;
}

inline int& runCount() {
  static int count = 0;
  return count;
}

inline Outcome runTolvane(const std::vector<std::string>& args, const std::vector<std::string>& env = {},
                   const std::string& input = "") {
  std::string base = ::testing::TempDir() + "tolvane-e2e-" + std::to_string(getpid()) + "-" + std::to_string(runCount()++);
  return finish(spawn(args, env, input, base + ".out", base + ".err"), base + ".out", base + ".err");
}

}  // namespace program_run
