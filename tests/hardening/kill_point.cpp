// A kill point for the crash tests, loaded into vexlo-cli or vexlo-worker with LD_PRELOAD; nothing of it is linked
// into the program. It counts the process's events, every SQL statement that starts running on any database
// connection and every file rename, and
//   VEXLO_KILL_AT=N        kills the process with SIGKILL just before its Nth event runs;
//   VEXLO_EVENT_LOG=FILE   appends one line per event to FILE ("sql TEXT" or "rename FROM -> TO"), so that a test
//                          learns from an uninterrupted run how many events a command has and where it commits.
// Without either variable it does nothing.

#include <sqlite3.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <string>
#include <unistd.h>

namespace {

long g_killAt = 0;
int g_log = -1;
std::atomic<long> g_events{0};

void event(const char* kind, const std::string& text)
{
    const long n = ++g_events;
    if (g_log >= 0) {
        std::string line = std::to_string(n) + ' ' + kind + ' ' + text;
        for (char& c : line) {
            if (c == '\n' || c == '\r')
                c = ' ';
        }
        line += '\n';
        // One write per line on a file opened for appending: the lines of several threads never mix.
        [[maybe_unused]] const ssize_t written = ::write(g_log, line.data(), line.size());
    }
    if (g_killAt > 0 && n == g_killAt)
        ::kill(::getpid(), SIGKILL);
}

int onTrace(unsigned type, void*, void*, void* sql)
{
    const char* text = static_cast<const char*>(sql);
    // Statements of a trigger are reported with a leading "--": they run inside the statement already counted.
    if (type == SQLITE_TRACE_STMT && text && std::strncmp(text, "--", 2) != 0)
        event("sql", text);
    return 0;
}

int onOpen(sqlite3* db, char**, const sqlite3_api_routines*)
{
    sqlite3_trace_v2(db, SQLITE_TRACE_STMT, onTrace, nullptr);
    return SQLITE_OK;
}

bool active()
{
    return g_killAt > 0 || g_log >= 0;
}

[[gnu::constructor]] void start()
{
    if (const char* at = std::getenv("VEXLO_KILL_AT"))
        g_killAt = std::strtol(at, nullptr, 10);
    if (const char* log = std::getenv("VEXLO_EVENT_LOG"); log && *log)
        g_log = ::open(log, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (active())
        sqlite3_auto_extension(reinterpret_cast<void (*)()>(onOpen));
}

template <typename F> F next(const char* name)
{
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

std::string pathText(const char* from, const char* to)
{
    return std::string(from ? from : "") + " -> " + (to ? to : "");
}

} // namespace

extern "C" {

int rename(const char* from, const char* to) noexcept
{
    static const auto real = next<int (*)(const char*, const char*)>("rename");
    if (active())
        event("rename", pathText(from, to));
    return real(from, to);
}

int renameat(int fromDir, const char* from, int toDir, const char* to) noexcept
{
    static const auto real = next<int (*)(int, const char*, int, const char*)>("renameat");
    if (active())
        event("rename", pathText(from, to));
    return real(fromDir, from, toDir, to);
}

int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned int flags) noexcept
{
    static const auto real = next<int (*)(int, const char*, int, const char*, unsigned int)>("renameat2");
    if (active())
        event("rename", pathText(from, to));
    return real(fromDir, from, toDir, to, flags);
}

} // extern "C"
