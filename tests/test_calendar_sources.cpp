// Where events come from: a real CalDAV server with a password, HTTP
// servers that fail in every way the calendar must survive, files that
// change while it runs, the cached copies, and the list of sources.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <thread>

#include "events/events.h"
#include "platform/window/thread_post.h"
#include "platform/windows.h"
#include "tests/helpers/calendar_servers.h"
#include "tests/helpers/cups.h"
#include "tests/helpers/tempdir.h"

static std::string event(const std::string& uid, const std::string& lines)
{
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//rkm7500 tests//EN\r\nBEGIN:VEVENT\r\nUID:" + uid +
           "\r\nDTSTAMP:20260101T000000Z\r\n" + lines + "END:VEVENT\r\nEND:VCALENDAR\r\n";
}

// The program's agenda in Tokyo with the folders of `dir`; standard error
// in dir/err.
static std::string agenda(const TempDir& dir, const std::string& args, int* status,
                          const std::string& env = "")
{
    return run_command("(cd '" + dir.path() + "' && TZ=Asia/Tokyo HOME='" + dir.path() +
                           "' XDG_CONFIG_HOME=\"$PWD/config\" XDG_CACHE_HOME=\"$PWD/cache\" RKM_FETCH_TIMEOUTS=2,3 " +
                           env + " timeout 60 " + RKM_PROGRAM + " --agenda " + args + " 2>err)",
                       status);
}

TEST(sources, radicale_with_a_password_and_then_offline_from_the_kept_copy)
{
    TempDir dir, server_dir;
    TestServer radicale;
    ASSERT_TRUE(radicale.start_radicale(server_dir.path(), "alice", "s3cret")) << server_dir.read("server.log");
    const std::string collection = radicale.url("/alice/work/");
    int status = -1;
    calendar_client("mkcalendar " + collection + " alice s3cret", &status);
    ASSERT_EQ(status, 0);
    // One resource per UID, as CalDAV stores them: a weekly meeting in New
    // York with one week left out and one moved, and a holiday.
    std::string weekly = event("weekly", "DTSTART;TZID=America/New_York:20260302T190000\r\nDURATION:PT1H\r\n"
                                         "RRULE:FREQ=WEEKLY;COUNT=4\r\n"
                                         "EXDATE;TZID=America/New_York:20260309T190000\r\nSUMMARY:定例会議\r\n");
    weekly.insert(weekly.find("END:VCALENDAR"), "BEGIN:VEVENT\r\nUID:weekly\r\nDTSTAMP:20260101T000000Z\r\n"
                                                "RECURRENCE-ID;TZID=America/New_York:20260316T190000\r\n"
                                                "DTSTART;TZID=America/New_York:20260317T080000\r\n"
                                                "DURATION:PT1H\r\nSUMMARY:定例会議 (moved)\r\nEND:VEVENT\r\n");
    dir.write("weekly.ics", weekly);
    dir.write("day.ics", event("day", "DTSTART;VALUE=DATE:20260320\r\nSUMMARY:春分の日\r\n"));
    for (const char* name : {"weekly.ics", "day.ics"}) {
        calendar_client("put " + collection + name + " alice s3cret " + dir.file(name), &status);
        ASSERT_EQ(status, 0) << name;
    }
    const std::string week = "2026-03-01..2026-03-31";
    const std::string masked = "http://***@127.0.0.1:" + std::to_string(radicale.port()) + "/alice/work/";
    const std::string want = "2026-03-03\t09:00-10:00\t定例会議\t" + masked + "\n"
                             "2026-03-17\t21:00-22:00\t定例会議 (moved)\t" + masked + "\n"
                             "2026-03-20\t終日\t春分の日\t" + masked + "\n"
                             "2026-03-24\t08:00-09:00\t定例会議\t" + masked + "\n";
    const std::string with_password = "http://alice:s3cret@127.0.0.1:" + std::to_string(radicale.port()) + "/alice/work/";
    EXPECT_EQ(agenda(dir, week + " --ics " + with_password, &status), want);
    EXPECT_EQ(status, 0) << dir.read("err");

    // The password from ~/.netrc, the URL from the calendars file.
    dir.write(".netrc", "machine 127.0.0.1 login alice password s3cret\n");
    chmod(dir.file(".netrc").c_str(), 0600);
    mkdir(dir.file("config").c_str(), 0700);
    mkdir(dir.file("config/rkm7500").c_str(), 0700);
    dir.write("config/rkm7500/calendars", "# family\n" + collection + "\n");
    std::string plain = want;
    for (size_t at; (at = plain.find(masked)) != std::string::npos;)
        plain.replace(at, masked.size(), collection);
    EXPECT_EQ(agenda(dir, week, &status), plain) << dir.read("err");
    EXPECT_EQ(status, 0) << dir.read("err");

    // A wrong password, then the server gone: the copy kept from before
    // is listed, the failure said once, and no password anywhere.
    std::remove(dir.file("config/rkm7500/calendars").c_str());
    const std::string wrong = "http://alice:guess@127.0.0.1:" + std::to_string(radicale.port()) + "/alice/work/";
    EXPECT_EQ(agenda(dir, week + " --ics " + wrong, &status), want);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(dir.read("err"), "rkm7500: " + masked + ": user name or password refused (HTTP 401)"
                                  " (showing the copy read before)\n");
    radicale.stop();
    EXPECT_EQ(agenda(dir, week + " --ics " + with_password, &status), want);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(dir.read("err"), "rkm7500: " + masked + ": cannot connect (showing the copy read before)\n");
}

TEST(sources, each_failing_server_is_one_plain_line_and_the_others_still_show)
{
    TempDir dir, tls_dir;
    TestServer http, https;
    dir.write("cal.ics", event("e", "DTSTART:20261224T100000Z\r\nDTEND:20261224T110000Z\r\nSUMMARY:Dinner\r\n"));
    tls_dir.write("cal.ics", dir.read("cal.ics"));
    ASSERT_TRUE(http.start_http(dir.path()));
    ASSERT_TRUE(https.start_http(tls_dir.path(), true)) << tls_dir.read("server.log");
    const struct {
        std::string source, reason;
    } failures[] = {
        {http.url("/hang"), "no answer in time (3 s)"},
        {http.url("/loop"), "too many redirects (more than 5)"},
        {http.url("/to-ftp"), "redirected to a URL that is not http or https"},
        {http.url("/big"), "larger than 20 MB"},
        {http.url("/html"), "not an iCalendar calendar"},
        {http.url("/missing"), "HTTP error 404"},
        {https.url("/cal.ics"), "TLS certificate not trusted"},
        {"http://bob:pa55word@127.0.0.1:1/cal.ics", "cannot connect"},
    };
    std::string args = "2026-12-24 --ics " + http.url("/to-cal");
    for (const auto& f : failures)
        args += " --ics " + f.source;
    int status = -1;
    EXPECT_EQ(agenda(dir, args, &status), "2026-12-24\t19:00-20:00\tDinner\t" + http.url("/to-cal") + "\n");
    EXPECT_EQ(status, 1);
    const std::string err = dir.read("err");
    for (const auto& f : failures) {
        const std::string name = f.source.find('@') != std::string::npos ? "http://***@127.0.0.1:1/cal.ics" : f.source;
        EXPECT_NE(err.find("rkm7500: " + name + ": " + f.reason + "\n"), std::string::npos) << f.reason << "\n" << err;
    }
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), (long)std::size(failures)) << err;
    EXPECT_EQ(err.find("pa55word"), std::string::npos);

    // Again: the validators kept with the copy spare a second download.
    EXPECT_EQ(agenda(dir, "2026-12-24 --ics " + http.url("/cal.ics") + " --ics " + http.url("/cal.ics#again"), &status),
              "2026-12-24\t19:00-20:00\tDinner\t" + http.url("/cal.ics") + "\n"
              "2026-12-24\t19:00-20:00\tDinner\t" + http.url("/cal.ics#again") + "\n");
    EXPECT_EQ(agenda(dir, "2026-12-24 --ics " + http.url("/cal.ics"), &status),
              "2026-12-24\t19:00-20:00\tDinner\t" + http.url("/cal.ics") + "\n");
    EXPECT_EQ(calendar_client("get " + http.url("/count"), &status), "3 4");  // /to-cal, the two, and one 304
}

/* The reading threads in this process: news arrives while it runs */

struct News {
    std::mutex lock;
    std::condition_variable arrived;
    int count = 0;
    static void note(void* self)
    {
        News* n = static_cast<News*>(self);
        std::lock_guard<std::mutex> hold(n->lock);
        n->count++;
        n->arrived.notify_all();
    }
    // Waits (20 s at most) until `done` holds, looking again at each news.
    template <class Done>
    bool wait(Done done)
    {
        std::unique_lock<std::mutex> hold(lock);
        return arrived.wait_for(hold, std::chrono::seconds(20), [&] {
            hold.unlock();
            const bool d = done();
            hold.lock();
            return d;
        });
    }
};

static std::string titles_on(int year, int month, int day)
{
    std::string out;
    const auto days = ev_days(year, month, day, 1);
    for (const EvItem& item : days[0])
        out += item.title + ";";
    return out;
}

TEST(sources, files_and_urls_that_change_while_the_calendar_runs_are_read_again)
{
    TempDir dir;
    TestServer http;
    dir.write("cal.ics", event("u", "DTSTART;VALUE=DATE:20261201\r\nSUMMARY:served first\r\n"));
    ASSERT_TRUE(http.start_http(dir.path()));
    const std::string file = dir.write("mine.ics", event("f", "DTSTART;VALUE=DATE:20261201\r\nSUMMARY:before\r\n"));
    dir.write("calendars", "refresh 1\n" + file + "\n" + http.url("/cal.ics") + "\n");
    setenv("XDG_CACHE_HOME", dir.file("cache").c_str(), 1);
    News news;
    ev_start(ev_read_list(dir.file("calendars"), {}), News::note, &news);
    ev_wait_first_round();
    EXPECT_EQ(titles_on(2026, 12, 1), "before;served first;");

    // The server is asked again, and answers "unchanged", before its calendar changes.
    int status = -1;
    for (int i = 0; i < 200 && calendar_client("get " + http.url("/count"), &status) == "1 1"; i++)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    dir.write("mine.ics", event("f", "DTSTART;VALUE=DATE:20261201\r\nSUMMARY:after\r\n"));
    dir.write("cal.ics", event("u", "DTSTART;VALUE=DATE:20261201\r\nSUMMARY:served again\r\n"));
    EXPECT_TRUE(news.wait([] { return titles_on(2026, 12, 1) == "after;served again;"; }))
        << titles_on(2026, 12, 1);
    const std::string counts = calendar_client("get " + http.url("/count"), &status);
    EXPECT_EQ(counts.substr(0, 2), "2 ");  // whole twice; unchanged in between: 304
    EXPECT_GT(std::stoi(counts.substr(2)), 2);

    // A file that goes keeps its events on screen, with the reason.
    std::remove(file.c_str());
    EXPECT_TRUE(news.wait([] { return !ev_failures().empty(); }));
    ASSERT_EQ(ev_failures().size(), 1u);
    EXPECT_EQ(ev_failures()[0].reason, "no such file");
    EXPECT_EQ(titles_on(2026, 12, 1), "after;served again;");
    ev_stop();
    unsetenv("XDG_CACHE_HOME");
}

TEST(sources, the_list_of_sources)
{
    TempDir dir;
    dir.write("calendars", "# mine\n\n  work.ics   # the office\n~/family.ics\n/abs/x.ics\n"
                           "https://u:p@example.org/c#1.ics\nwebcal://example.org/pub.ics\n"
                           "work.ics\nrefresh 300\nrefresh soon\ngopher://example.org/c.ics\n");
    setenv("HOME", "/home/someone", 1);
    const EvSourceList list = ev_read_list(dir.file("calendars"), {"extra.ics", "http://example.org/x"});
    const std::vector<std::pair<std::string, std::string>> want = {
        {dir.file("work.ics"), "work.ics"},
        {"/home/someone/family.ics", "~/family.ics"},
        {"/abs/x.ics", "/abs/x.ics"},
        {"https://u:p@example.org/c#1.ics", "https://***@example.org/c#1.ics"},
        {"https://example.org/pub.ics", "webcal://example.org/pub.ics"},
        {"extra.ics", "extra.ics"},
        {"http://example.org/x", "http://example.org/x"},
    };
    ASSERT_EQ(list.sources.size(), want.size());
    for (size_t i = 0; i < want.size(); i++) {
        EXPECT_EQ(list.sources[i].location, want[i].first);
        EXPECT_EQ(list.sources[i].name, want[i].second);
        EXPECT_EQ(list.sources[i].url, want[i].first.find("://") != std::string::npos);
    }
    EXPECT_EQ(list.refresh_seconds, 300);
    ASSERT_EQ(list.problems.size(), 2u);
    EXPECT_EQ(list.problems[0].source, dir.file("calendars:10"));
    EXPECT_EQ(list.problems[0].reason, "refresh needs a number of seconds, 1 to 604800");
    EXPECT_EQ(list.problems[1].source, dir.file("calendars:11"));
    EXPECT_EQ(list.problems[1].reason, "gopher://example.org/c.ics: only http and https URLs can be fetched");
}

// The reading threads wake the window's message loop from outside it.
TEST(sources, a_message_from_another_thread_reaches_a_waiting_message_loop)
{
    static UINT seen = 0;
    WNDCLASSA wc{};
    wc.lpfnWndProc = [](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
        if (m == WM_APP + 7) {
            seen = (UINT)wp;
            PostQuitMessage(0);
        }
        return DefWindowProcA(w, m, wp, lp);
    };
    wc.lpszClassName = "ThreadPost";
    ASSERT_TRUE(RegisterClassA(&wc));
    HWND window = CreateWindowExA(0, "ThreadPost", "", 0, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    plat_thread_post_init();
    std::thread poster([window] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        plat_post_from_thread(window, WM_APP + 7, 42, 0);
    });
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0))
        DispatchMessageA(&msg);
    poster.join();
    EXPECT_EQ(seen, 42u);
    DestroyWindow(window);
}
