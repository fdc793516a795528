/*
 * Damages picture files in chosen ways and runs the headless program as a child process, to see
 * how it copes. damage_picture changes one file in place; run_headless then writes the script,
 * starts the program under the limits asked for, and returns its exit status and both outputs.
 * When the tests run as root the child can become an ordinary user, since file permissions would
 * not stop root. game_problem_lines counts the program's own messages in the error output.
 */
#include "support/bad_files.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "support/headless_fixture.h"

namespace fs = std::filesystem;

namespace test_support {

namespace {

// The usual number of the nobody user on Linux, used here for the group as well.
constexpr uid_t nobody = 65534;

void write_text(const std::string& path, const std::string& text) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
    // The stream is false both when the file could not be opened and when the write failed.
    if (!file) throw std::runtime_error("cannot write " + path);
}

// Reads the file whole, then writes its beginning back. A size beyond the end leaves the contents
// as they were.
void cut_file(const std::string& path, size_t size) {
    std::string bytes = read_file(path);
    write_text(path, bytes.substr(0, std::min(size, bytes.size())));
}

// Hands the scratch directory, and everything root made in it, to the ordinary user; what
// a test gave to yet another user stays theirs.
void give_to_nobody(const fs::path& directory) {
    // lchown changes a link itself and not what it points to, so nothing outside the directory
    // changes owner through a link.
    if (lchown(directory.c_str(), nobody, nobody) != 0) throw std::runtime_error("cannot chown " + directory.string());
    for (const auto& entry : fs::recursive_directory_iterator(directory)) {
        struct stat status;
        // Only root's files are handed over. If the status cannot be read, the chown is still
        // tried and throws if it fails.
        if (lstat(entry.path().c_str(), &status) == 0 && status.st_uid != 0) continue;
        if (lchown(entry.path().c_str(), nobody, nobody) != 0)
            throw std::runtime_error("cannot chown " + entry.path().string());
    }
}

// Reads both pipes to their ends; pipes, unlike files, are not bound by the file size limit.
void drain(int out_fd, int err_fd, std::string& out, std::string& err) {
    // Both pipes are watched together: reading one to its end first could block for ever while the
    // child waits for room in the other.
    pollfd fds[2] = {{out_fd, POLLIN, 0}, {err_fd, POLLIN, 0}};
    std::string* texts[2] = {&out, &err};
    int open_count = 2;
    char buffer[4096];
    while (open_count > 0) {
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (int i = 0; i < 2; ++i) {
            // A pipe closed with nothing left in it may report only POLLHUP; it must still be
            // read, since the read returning 0 is what ends it here.
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            ssize_t got = read(fds[i].fd, buffer, sizeof buffer);
            if (got > 0) {
                texts[i]->append(buffer, static_cast<size_t>(got));
            } else {
                close(fds[i].fd);
                // poll skips negative descriptors, so the finished pipe keeps its place in the
                // array while the other is read on.
                fds[i].fd = -1;
                --open_count;
            }
        }
    }
}

}  // namespace

const char* damage_name(Damage damage) {
    switch (damage) {
        case Damage::missing: return "missing";
        case Damage::empty: return "empty";
        case Damage::cut_1: return "cut_at_1_byte";
        case Damage::cut_4: return "cut_at_4_bytes";
        case Damage::cut_127: return "cut_at_127_bytes";
        case Damage::cut_128: return "cut_at_128_bytes";
        case Damage::cut_in_pixels: return "cut_in_its_pixels";
        case Damage::not_pcx: return "not_a_pcx";
        case Damage::one_bit: return "one_bit_pcx";
        case Damage::directory: return "a_directory";
        case Damage::unreadable: return "unreadable";
        case Damage::pipe: return "a_pipe";
    }
    // Reached only by a value that is not in the enum, as each case returns.
    return "?";
}

void damage_picture(const std::string& path, Damage damage) {
    // Read before anything is changed, so the picture must exist and be readable whatever the
    // damage.
    std::string bytes = read_file(path);
    switch (damage) {
        case Damage::missing: fs::remove(path); break;
        case Damage::empty: cut_file(path, 0); break;
        case Damage::cut_1: cut_file(path, 1); break;
        case Damage::cut_4: cut_file(path, 4); break;
        case Damage::cut_127: cut_file(path, 127); break;
        case Damage::cut_128: cut_file(path, 128); break;
        // A 256-colour PCX has a 128-byte header and ends with 769 bytes of palette, so this keeps
        // half of the pixel data: a file of 10897 bytes is cut at 128 + 5000 = 5128.
        case Damage::cut_in_pixels: cut_file(path, 128 + (bytes.size() - 128 - 769) / 2); break;
        case Damage::not_pcx: write_text(path, "Ceci n'est pas une image.\n"); break;
        case Damage::one_bit:
            // Byte 3 of a PCX header is the number of bits a pixel; the rest of the file stays as
            // it was.
            bytes[3] = 1;
            write_text(path, bytes);
            break;
        case Damage::directory:
            fs::remove(path);
            fs::create_directory(path);
            break;
        // Root can read the file all the same, so this damage needs a run with limits.unprivileged
        // when the tests run as root.
        case Damage::unreadable: fs::permissions(path, fs::perms::none); break;
        case Damage::pipe:
            // mkfifo fails if the path exists, so the picture goes first.
            fs::remove(path);
            if (mkfifo(path.c_str(), 0644) != 0) throw std::runtime_error("cannot make a pipe at " + path);
            break;
    }
}

HeadlessRun run_headless(const std::string& script_text, const RunLimits& limits, const std::string& arguments) {
    // The script and the dumps live in out/, which stays writable when the directory is not.
    fs::create_directories("out");
    write_text("out/script.txt", script_text);
    const bool drop_root = limits.unprivileged && geteuid() == 0;
    // Done after the script is written, so that out/ and the script change hands too.
    if (drop_root) give_to_nobody(fs::current_path());

    std::vector<std::string> words = {TARVEL_HEADLESS_BINARY, "--out", "out"};
    std::istringstream extra(arguments);
    // Arguments are split at white space with no quoting, so none can contain a space.
    for (std::string word; extra >> word;) words.push_back(word);
    words.push_back("out/script.txt");
    std::vector<char*> argv;
    // The pointers lead into the strings of words, which must not change from here until execv.
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    int out_pipe[2];
    int err_pipe[2];
    if (pipe(out_pipe) != 0 || pipe(err_pipe) != 0) throw std::runtime_error("cannot make pipes");
    pid_t child = fork();
    if (child < 0) throw std::runtime_error("cannot fork");
    if (child == 0) {
        dup2(out_pipe[1], STDOUT_FILENO);
        dup2(err_pipe[1], STDERR_FILENO);
        close(out_pipe[0]);
        close(err_pipe[0]);
        // The copies made by dup2 stay open; the originals go, so that the pipes end when the
        // child's output does.
        close(out_pipe[1]);
        close(err_pipe[1]);
        // Groups first, the user last: once the user is no longer root, the process may not change
        // its groups.
        if (drop_root && (setgroups(0, nullptr) != 0 || setgid(nobody) != 0 || setuid(nobody) != 0))
            _exit(status_cannot_drop_root);
        if (limits.file_size_limit >= 0) {
            // A write past the limit then fails with EFBIG instead of killing the program.
            signal(SIGXFSZ, SIG_IGN);
            rlimit limit = {static_cast<rlim_t>(limits.file_size_limit), static_cast<rlim_t>(limits.file_size_limit)};
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(127);
        }
        execv(argv[0], argv.data());
        // Reached only if execv failed. After dropping root the cause may be that the ordinary
        // user cannot reach the program, so the caller gets the same status as for a failed drop.
        _exit(drop_root ? status_cannot_drop_root : 127);
    }
    // The parent must close its own write ends, or the pipes would never end and drain would not
    // return.
    close(out_pipe[1]);
    close(err_pipe[1]);
    HeadlessRun run{-1, "", ""};
    // The pipes are emptied before waiting: a child blocked on a full pipe would never exit.
    drain(out_pipe[0], err_pipe[0], run.stdout_text, run.stderr_text);
    int raw = 0;
    waitpid(child, &raw, 0);
    // A child ended by a signal has no exit status, so the status stays -1.
    if (WIFEXITED(raw)) run.status = WEXITSTATUS(raw);
    return run;
}

int game_problem_lines(const std::string& stderr_text) {
    std::istringstream lines(stderr_text);
    int count = 0;
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("tarvel2: ", 0) == 0) ++count;
    return count;
}

}  // namespace test_support
