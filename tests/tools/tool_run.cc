/*
 * Runs a program, by default the render tool, as a forked child started with execv. Its standard
 * error goes to an unnamed temporary file. Its standard output goes wherever RunSettings asks:
 * another temporary file, a pipe, /dev/full, nowhere, or a pseudo-terminal. Both temporary files
 * are read back from their start once the child has been waited for. Setting the file size limit,
 * dropping to another user or exec can fail, and the child then ends with kCouldNotStart, so the
 * caller can tell that apart from the tool's own codes.
 */
#include "tests/tools/tool_run.h"

#include <fcntl.h>
#include <grp.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>

namespace lullbrook::test_support {

const char kRenderTool[] = LULLBROOK_RENDER_TOOL;

std::string ReadAll(int descriptor) {
  std::string text;
  char buffer[65536];
  // Reads in 64 KiB chunks until read returns 0 at the end, or -1 on an error; either way the text
  // gathered so far is returned.
  for (ssize_t n; (n = read(descriptor, buffer, sizeof buffer)) > 0;) text.append(buffer, n);
  return text;
}

namespace {

std::string ReadFromStart(std::FILE* stream) {
  // The child wrote through a copy of this descriptor made across fork, which shares the file
  // offset, so the offset sits after what was written and must go back to 0 first.
  lseek(fileno(stream), 0, SEEK_SET);
  return ReadAll(fileno(stream));
}

}  // namespace

std::string Slurp(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

namespace {

std::string TerminalName(int controller) {
  // The follower terminal that ptsname names can only be opened by the child once it has been
  // granted and unlocked.
  grantpt(controller);
  unlockpt(controller);
  return ptsname(controller);
}

// In the child, between fork and exec: system calls only.
void SetUpChild(const RunSettings& settings, int output, int pipe_end, int error,
                const char* terminal) {
  switch (settings.standard_output) {
    case StandardOutput::kCaptured:
      dup2(output, STDOUT_FILENO);
      break;
    case StandardOutput::kPipe:
      dup2(pipe_end, STDOUT_FILENO);
      break;
    case StandardOutput::kFullDevice:
      // Writes to /dev/full fail with ENOSPC, which lets a test see how the tool handles output it
      // cannot write.
      dup2(open("/dev/full", O_WRONLY), STDOUT_FILENO);
      break;
    case StandardOutput::kClosed:
      close(STDOUT_FILENO);
      break;
    case StandardOutput::kTerminal:
      // O_NOCTTY keeps the terminal from becoming the child's controlling terminal.
      dup2(open(terminal, O_WRONLY | O_NOCTTY), STDOUT_FILENO);
      break;
  }
  dup2(error, STDERR_FILENO);
  // RLIM_INFINITY by default; a smaller limit makes writes past that size fail.
  const rlimit limit{settings.file_size_limit, settings.file_size_limit};
  if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(kCouldNotStart);
  // Groups, then group id, then user id: once setuid drops root, the groups and group id could no
  // longer be changed.
  if (settings.user && (setgroups(0, nullptr) != 0 || setgid(settings.user->pw_gid) != 0 ||
                        setuid(settings.user->pw_uid) != 0)) {
    _exit(kCouldNotStart);
  }
}

}  // namespace

ToolRun RunTool(std::vector<std::string> arguments, const RunSettings& settings) {
  std::FILE* output = std::tmpfile();
  std::FILE* error = std::tmpfile();
  const int controller = posix_openpt(O_RDWR | O_NOCTTY);
  const std::string terminal = controller >= 0 ? TerminalName(controller) : "";
  arguments.insert(arguments.begin(), settings.tool);
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  int pipe_ends[2];
  pipe2(pipe_ends, O_CLOEXEC);
  const pid_t child = fork();
  if (child == 0) {
    SetUpChild(settings, fileno(output), pipe_ends[1], fileno(error), terminal.c_str());
    // execv does not search the PATH, so settings.tool must be a path to the file.
    execv(argv[0], argv.data());
    _exit(kCouldNotStart);
  }
  // Without this close the parent's own write end would keep ReadAll on the pipe from ever seeing
  // its end.
  close(pipe_ends[1]);
  ToolRun run{};
  if (!settings.drain.empty()) {
    // Opening a named pipe for reading blocks until the tool opens it for writing.
    const int pipe = open(settings.drain.c_str(), O_RDONLY);
    run.drained = ReadAll(pipe);
    close(pipe);
  }
  const std::string piped = ReadAll(pipe_ends[0]);
  close(pipe_ends[0]);
  int status = 0;
  waitpid(child, &status, 0);
  // A death by signal is reported as 128 plus the signal number, so SIGKILL (9) gives 137.
  run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  run.output = settings.standard_output == StandardOutput::kPipe ? piped : ReadFromStart(output);
  run.error = ReadFromStart(error);
  std::fclose(output);
  std::fclose(error);
  if (controller >= 0) close(controller);
  return run;
}

std::string ImageOf(SoundRecipe recipe) {
  NoiseSource noise;
  const auto sound = SynthesizeSound(recipe, noise);
  const auto image = sound->Image();
  return std::string(image.begin(), image.end());
}

}  // namespace lullbrook::test_support
