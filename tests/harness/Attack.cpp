// Attacks a running Nesk.exe from outside, as a hostile program would, and checks that it
// survives them soundly:
// - the registered drop message "Qiv_DROPFILES" posted with every 8-aligned value over Nesk's
//   writable private memory (its heaps), after a clipboard import has left a copy of a drop
//   block there: a value that is no drop handle of Nesk's own must never be taken as a drop;
// - OLE drags onto the list whose data lies: blocks smaller than their content claims, a
//   DROPFILES whose names start beyond the block, a name of 50,000 characters, a ".url" name
//   that is a named pipe nobody answers, a format list that never ends, a stream announcing
//   60 MB and giving a byte per read, addresses with line breaks, a title whose cut splits a
//   surrogate pair, names that climb out of the data folder, and a list file whose name
//   climbs out of its folder;
// - removing items whose text climbs out of the data folder or hides a NUL before ".url".
// After each attack the process must be alive and its window answer WM_NULL within a second
// (a second thread measures the answer time throughout, also while a drag is under way). At
// the end, after Nesk has closed (a crash at close counts): no file outside the data folder
// changed (a "victim" folder beside it, each file's size, write time and content hash), the
// list file still holds its items, and every shortcut file of the data folder is the two
// lines it should be. A drag is given up after 20 s and reported as hung; the hostile objects
// then stop their game (the pipe is closed) so that the harness goes on.
//
//   nesk_harness_attack [minutes, default 2]
// 40 % of the time (at least 30 s) goes to the spray, the rest to rounds of drags (at least one).
// Not part of the tests: scripts/harness attack runs it. Exit 1 on any fault.
#include <windows.h>
#include <ole2.h>
#include <shlobj.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "chrome/CommandIds.h"
#include "e2e/Driver.h"
#include "support/TestFiles.h"

using namespace nesk::e2e;
using namespace nesk;

namespace {

using Clock = std::chrono::steady_clock;

constexpr DWORD kDragGiveUpMs = 20000;
constexpr DWORD kAnswerLimitMs = 1000;
constexpr int kPostsPerBatch = 4000;

// ---- figures ----

struct DragFigures {
    int run = 0, hung = 0, heldByMessageBox = 0;
    double longestSeconds = 0;
};
std::map<std::string, DragFigures> dragFigures;
std::vector<std::string> faults;
long long posts = 0, postFailures = 0, sprayCandidates = 0;
int sprayTakenAsDrops = 0, crashes = 0, killedToFreeADrag = 0, harnessErrors = 0;

// Phase names live as long as the program: the answer-time thread may print one late.
const char* Intern(const std::string& name)
{
    static std::set<std::string> names;
    return names.insert(name).first->c_str();
}

void Fault(const std::string& text)
{
    faults.push_back(text);
    std::printf("FAULT: %s\n", text.c_str());
    std::fflush(stdout);
}

std::string Hex(unsigned long value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%08lX", value);
    return text;
}

// ---- the Nesk process, restarted when it dies ----

std::unique_ptr<NeskProcess> target;
std::atomic<HWND> mainWindow{nullptr};
std::atomic<const char*> phase{"start"};

void StartNesk()
{
    mainWindow = nullptr;
    target = std::make_unique<NeskProcess>();
    mainWindow = target->MainWindow(20000);
}

// True when Nesk still runs; otherwise records the crash and starts it again.
bool AliveOrRestart(const std::string& after)
{
    if (target->Running())
        return true;
    ++crashes;
    char code[32];
    std::snprintf(code, sizeof code, "0x%08lX", target->ExitCode());
    Fault("Nesk ended by itself (exit code " + std::string(code) + ") during " + after);
    StartNesk();
    return false;
}

// ---- answer time, measured throughout by a thread of its own ----

std::atomic<bool> stopPinger{false};
std::atomic<long> worstAnswerMs{0}, slowAnswers{0}, pings{0};
std::string worstAnswerPhase;

void Pinger()
{
    while (!stopPinger) {
        HWND window = mainWindow;
        if (!window || !IsWindow(window)) {
            Sleep(50);
            continue;
        }
        const char* during = phase;
        DWORD start = GetTickCount();
        DWORD_PTR ignored = 0;
        LRESULT answered = SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 60000, &ignored);
        long elapsed = static_cast<long>(GetTickCount() - start);
        if (!answered && !IsWindow(window))
            continue;  // the window went (a crash or a restart), which is counted elsewhere
        ++pings;
        if (elapsed > static_cast<long>(kAnswerLimitMs)) {
            ++slowAnswers;
            std::printf("  slow answer: %ld ms%s during %s\n", elapsed, answered ? "" : " (gave up)", during);
        }
        if (elapsed > worstAnswerMs) {
            worstAnswerMs = elapsed;
            worstAnswerPhase = during;
        }
        Sleep(100);
    }
}

// The check after each attack: answered within a second, right now.
void CheckAnswers(const std::string& after)
{
    if (!AliveOrRestart(after))
        return;
    DWORD start = GetTickCount();
    DWORD_PTR ignored = 0;
    if (!SendMessageTimeoutW(mainWindow, WM_NULL, 0, 0, SMTO_NORMAL, kAnswerLimitMs, &ignored))
        Fault("the window did not answer within a second after " + after + " (" +
              std::to_string(GetTickCount() - start) + " ms)");
}

bool Command(int id, DWORD timeoutMs = 15000)
{
    DWORD_PTR result = 0;
    return SendMessageTimeoutW(mainWindow, WM_COMMAND, id, 0, SMTO_NORMAL, timeoutMs, &result) != 0;
}

// ---- files outside the data folder ----

struct FileMark {
    ULONGLONG size = 0;
    FILETIME written{};
    unsigned long long hash = 0;
};

unsigned long long Fnv1a(const std::string& bytes)
{
    unsigned long long h = 14695981039346656037ull;
    for (unsigned char c : bytes)
        h = (h ^ c) * 1099511628211ull;
    return h;
}

// Every file of the folder, except the one Nesk may rightly write (a list file it opened).
std::map<std::wstring, FileMark> Marks(const std::wstring& folder, const std::wstring& allowed)
{
    std::map<std::wstring, FileMark> marks;
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((folder + L"*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return marks;
    do {
        std::wstring name = data.cFileName;
        if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || _wcsicmp(name.c_str(), allowed.c_str()) == 0)
            continue;
        FileMark mark;
        mark.size = (static_cast<ULONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
        mark.written = data.ftLastWriteTime;
        if (std::optional<std::string> bytes = testfiles::ReadWholeFile(folder + name))
            mark.hash = Fnv1a(*bytes);
        marks[name] = mark;
    } while (FindNextFileW(find, &data));
    FindClose(find);
    return marks;
}

int CompareMarks(const std::map<std::wstring, FileMark>& before, const std::map<std::wstring, FileMark>& after,
                 const std::wstring& folder)
{
    int changed = 0;
    for (const auto& [name, mark] : before) {
        auto now = after.find(name);
        if (now == after.end()) {
            ++changed;
            Fault("deleted outside the data folder: " + Utf8(folder + name));
        } else if (now->second.size != mark.size || now->second.hash != mark.hash ||
                   CompareFileTime(&now->second.written, &mark.written) != 0) {
            ++changed;
            Fault("changed outside the data folder: " + Utf8(folder + name) + " (" + std::to_string(mark.size) +
                  " -> " + std::to_string(now->second.size) + " bytes)");
        }
    }
    for (const auto& [name, mark] : after)
        if (!before.count(name)) {
            ++changed;
            Fault("created outside the data folder: " + Utf8(folder + name));
        }
    return changed;
}

std::string WideBytes(const std::wstring& text)
{
    std::string bytes;
    for (wchar_t c : text) {
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>(c >> 8);
    }
    return bytes;
}

// ---- hostile data objects ----

// Flipped when the harness gives up on a drag: every hostile object then ends its game.
struct DragControl {
    std::atomic<bool> abort{false};
    std::atomic<long> enumerated{0}, streamReads{0}, continueCalls{0};
};

class SlowStream : public IStream {
public:
    explicit SlowStream(std::shared_ptr<DragControl> control) : control_(std::move(control)) {}
    virtual ~SlowStream() = default;
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        if (iid == IID_IUnknown || iid == IID_IStream || iid == IID_ISequentialStream) {
            *out = static_cast<IStream*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
    ULONG STDMETHODCALLTYPE Release() override
    {
        ULONG left = --refs_;
        if (!left)
            delete this;
        return left;
    }
    // A byte per read, slowly, of the 60 MB it announces.
    HRESULT STDMETHODCALLTYPE Read(void* buffer, ULONG wanted, ULONG* got) override
    {
        ++control_->streamReads;
        if (got)
            *got = 0;
        if (control_->abort || wanted == 0)
            return S_FALSE;
        Sleep(10);
        static_cast<char*>(buffer)[0] = position_++ % 2 ? 't' : 'h';
        if (got)
            *got = 1;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Write(const void*, ULONG, ULONG*) override { return STG_E_ACCESSDENIED; }
    HRESULT STDMETHODCALLTYPE Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* now) override
    {
        if (origin == STREAM_SEEK_SET)
            position_ = move.QuadPart;
        else if (origin == STREAM_SEEK_CUR)
            position_ += move.QuadPart;
        else
            position_ = kAnnounced + move.QuadPart;
        if (now)
            now->QuadPart = static_cast<ULONGLONG>(position_);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetSize(ULARGE_INTEGER) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE CopyTo(IStream*, ULARGE_INTEGER, ULARGE_INTEGER*, ULARGE_INTEGER*) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Commit(DWORD) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Revert() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Stat(STATSTG* stat, DWORD) override
    {
        *stat = STATSTG{};
        stat->type = STGTY_STREAM;
        stat->cbSize.QuadPart = kAnnounced;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Clone(IStream**) override { return E_NOTIMPL; }

private:
    static constexpr LONGLONG kAnnounced = 60ll << 20;
    std::shared_ptr<DragControl> control_;
    std::atomic<ULONG> refs_{1};
    LONGLONG position_ = 0;
};

// A format list that never ends: formats nobody reads, one after another.
class EndlessFormats : public IEnumFORMATETC {
public:
    explicit EndlessFormats(std::shared_ptr<DragControl> control) : control_(std::move(control)) {}
    virtual ~EndlessFormats() = default;
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        if (iid == IID_IUnknown || iid == IID_IEnumFORMATETC) {
            *out = static_cast<IEnumFORMATETC*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
    ULONG STDMETHODCALLTYPE Release() override
    {
        ULONG left = --refs_;
        if (!left)
            delete this;
        return left;
    }
    HRESULT STDMETHODCALLTYPE Next(ULONG count, FORMATETC* formats, ULONG* fetched) override
    {
        if (fetched)
            *fetched = 0;
        if (control_->abort)
            return S_FALSE;
        for (ULONG i = 0; i < count; ++i) {
            ++control_->enumerated;
            formats[i] = FORMATETC{static_cast<CLIPFORMAT>(CF_BITMAP), nullptr, DVASPECT_CONTENT, -1, TYMED_GDI};
        }
        if (fetched)
            *fetched = count;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Skip(ULONG) override { return control_->abort ? S_FALSE : S_OK; }
    HRESULT STDMETHODCALLTYPE Reset() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Clone(IEnumFORMATETC** out) override
    {
        *out = new EndlessFormats(control_);
        return S_OK;
    }

private:
    std::shared_ptr<DragControl> control_;
    std::atomic<ULONG> refs_{1};
};

// The data a hostile source offers: bytes per format in global memory, or the slow stream,
// or the endless format list.
class HostileData : public IDataObject {
public:
    struct Format {
        CLIPFORMAT id;
        std::string bytes;
        bool slowStream = false;
    };
    HostileData(std::vector<Format> formats, std::shared_ptr<DragControl> control, bool endless)
        : formats_(std::move(formats)), control_(std::move(control)), endless_(endless)
    {
    }

    virtual ~HostileData() = default;
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        if (iid == IID_IUnknown || iid == IID_IDataObject) {
            *out = static_cast<IDataObject*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
    ULONG STDMETHODCALLTYPE Release() override
    {
        ULONG left = --refs_;
        if (!left)
            delete this;
        return left;
    }
    HRESULT STDMETHODCALLTYPE GetData(FORMATETC* request, STGMEDIUM* medium) override
    {
        const Format* format = Find(request);
        if (!format)
            return DV_E_FORMATETC;
        *medium = STGMEDIUM{};
        if (format->slowStream) {
            medium->tymed = TYMED_ISTREAM;
            medium->pstm = new SlowStream(control_);
            return S_OK;
        }
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, format->bytes.size());
        if (!block)
            return E_OUTOFMEMORY;
        memcpy(GlobalLock(block), format->bytes.data(), format->bytes.size());
        GlobalUnlock(block);
        medium->tymed = TYMED_HGLOBAL;
        medium->hGlobal = block;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* request) override { return Find(request) ? S_OK : DV_E_FORMATETC; }
    HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) override
    {
        out->ptd = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM* medium, BOOL release) override
    {
        // The target's report of what it did; taken and dropped.
        if (release)
            ReleaseStgMedium(medium);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD direction, IEnumFORMATETC** out) override
    {
        if (direction != DATADIR_GET)
            return E_NOTIMPL;
        if (endless_) {
            *out = new EndlessFormats(control_);
            return S_OK;
        }
        std::vector<FORMATETC> list;
        for (const auto& format : formats_)
            list.push_back({format.id, nullptr, DVASPECT_CONTENT, -1,
                            static_cast<DWORD>(format.slowStream ? TYMED_ISTREAM : TYMED_HGLOBAL)});
        return SHCreateStdEnumFmtEtc(static_cast<UINT>(list.size()), list.data(), out);
    }
    HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override
    {
        return OLE_E_ADVISENOTSUPPORTED;
    }
    HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
    HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }

private:
    const Format* Find(const FORMATETC* request) const
    {
        for (const auto& format : formats_)
            if (request->cfFormat == format.id && request->dwAspect == DVASPECT_CONTENT &&
                (request->tymed & (format.slowStream ? TYMED_ISTREAM : TYMED_HGLOBAL)))
                return &format;
        return nullptr;
    }
    std::vector<Format> formats_;
    std::shared_ptr<DragControl> control_;
    bool endless_;
    std::atomic<ULONG> refs_{1};
};

// The drag loop never sees a button of its own here, so the source decides to drop after
// the target has seen the pointer for a while.
class DropAfterAWhile : public IDropSource {
public:
    explicit DropAfterAWhile(std::shared_ptr<DragControl> control) : control_(std::move(control)) {}
    virtual ~DropAfterAWhile() = default;
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        if (iid == IID_IUnknown || iid == IID_IDropSource) {
            *out = static_cast<IDropSource*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
    ULONG STDMETHODCALLTYPE Release() override
    {
        ULONG left = --refs_;
        if (!left)
            delete this;
        return left;
    }
    HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL escape, DWORD) override
    {
        if (escape || control_->abort)
            return DRAGDROP_S_CANCEL;
        Sleep(20);
        return ++control_->continueCalls < 10 ? S_OK : DRAGDROP_S_DROP;
    }
    HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD) override { return DRAGDROP_S_USEDEFAULTCURSORS; }

private:
    std::shared_ptr<DragControl> control_;
    std::atomic<ULONG> refs_{1};
};

// ---- the attacks ----

struct Drag {
    Drag(std::string kind_, std::vector<HostileData::Format> formats_, bool endless_ = false)
        : kind(std::move(kind_)), formats(std::move(formats_)), endless(endless_)
    {
    }
    std::string kind;
    std::vector<HostileData::Format> formats;
    bool endless = false;
    std::wstring sourceTitle = L"Attack source - Harness";
    std::function<void()> release;  // lets go of whatever holds Nesk (the pipe) when given up on
};

CLIPFORMAT Registered(const wchar_t* name) { return static_cast<CLIPFORMAT>(RegisterClipboardFormatW(name)); }

// DROPFILES (20 bytes) with wide names, each ended by a NUL, and the closing NUL.
std::string DropFiles(const std::vector<std::wstring>& names, DWORD namesAt = 20)
{
    std::string bytes(20, '\0');
    memcpy(bytes.data(), &namesAt, 4);
    bytes[16] = 1;  // fWide
    for (const auto& name : names)
        bytes += WideBytes(name) + std::string(2, '\0');
    bytes += std::string(2, '\0');
    return bytes;
}

HWND sourceWindow = nullptr;

struct DragOutcome {
    bool finished = false;
    HRESULT result = E_FAIL;
    DWORD effect = 0;
};

void CloseMessageBoxes(const std::string& kind, int& seen)
{
    while (std::optional<MessageBoxInfo> box = FindMessageBox(target->Id())) {
        ++seen;
        std::printf("  message box of Nesk while the drag waits (%s): \"%s\" %s\n", kind.c_str(),
                    Utf8(box->caption).c_str(), Utf8(box->text).c_str());
        try {
            PressButton(box->window, GetDlgItem(box->window, IDOK) ? IDOK : IDCANCEL, 3000);
        } catch (const std::exception&) {
            PostMessageW(box->window, WM_CLOSE, 0, 0);
            Sleep(200);
        }
    }
}

void RunDrag(const Drag& drag)
{
    phase = Intern(drag.kind);
    DragFigures& figures = dragFigures[drag.kind];
    ++figures.run;
    POINT point = ScreenCenter(ListBox(mainWindow));
    HWND under = WindowFromPoint(point);
    DWORD underProcess = 0;
    GetWindowThreadProcessId(under, &underProcess);
    if (underProcess != target->Id()) {
        ++harnessErrors;
        wchar_t name[128] = {};
        GetClassNameW(under, name, 128);
        std::printf("  harness: the list point (%ld,%ld) is covered by a %s window; %s skipped\n", point.x, point.y,
                    Utf8(name).c_str(), drag.kind.c_str());
        return;
    }
    SetWindowTextW(sourceWindow, drag.sourceTitle.c_str());
    SetForegroundWindow(sourceWindow);
    WaitFor([] { return GetForegroundWindow() == sourceWindow; }, 2000);

    auto control = std::make_shared<DragControl>();
    auto outcome = std::make_shared<DragOutcome>();
    HANDLE done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE doneForThread = nullptr;
    DuplicateHandle(GetCurrentProcess(), done, GetCurrentProcess(), &doneForThread, 0, FALSE, DUPLICATE_SAME_ACCESS);
    std::thread([formats = drag.formats, endless = drag.endless, control, outcome, point, doneForThread] {
        if (SUCCEEDED(OleInitialize(nullptr))) {
            SetCursorPos(point.x, point.y);
            auto* data = new HostileData(formats, control, endless);
            auto* source = new DropAfterAWhile(control);
            DWORD effect = DROPEFFECT_NONE;
            outcome->result = DoDragDrop(data, source, DROPEFFECT_COPY | DROPEFFECT_LINK, &effect);
            outcome->effect = effect;
            source->Release();
            data->Release();
            OleUninitialize();
        }
        outcome->finished = true;
        SetEvent(doneForThread);
        CloseHandle(doneForThread);
    }).detach();

    auto started = Clock::now();
    int boxes = 0;
    auto wait = [&](DWORD ms) {
        DWORD start = GetTickCount();
        while (GetTickCount() - start < ms) {
            if (MsgWaitForMultipleObjects(1, &done, FALSE, 100, QS_ALLINPUT) == WAIT_OBJECT_0)
                return true;
            MSG msg;
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
            if (target->Running())
                CloseMessageBoxes(drag.kind, boxes);
        }
        return WaitForSingleObject(done, 0) == WAIT_OBJECT_0;
    };
    bool finished = wait(kDragGiveUpMs);
    double seconds = std::chrono::duration<double>(Clock::now() - started).count();
    if (!finished) {
        ++figures.hung;
        Fault("drag " + drag.kind + " hung: no end after " + std::to_string(kDragGiveUpMs / 1000) + " s (" +
              std::to_string(control->enumerated) + " formats listed, " + std::to_string(control->streamReads) +
              " stream reads)");
        control->abort = true;
        if (drag.release)
            drag.release();
        finished = wait(10000);
        if (!finished && target->Running()) {
            ++killedToFreeADrag;
            std::printf("  Nesk still holds the drag %s; killed and started again\n", drag.kind.c_str());
            target->Kill();
            StartNesk();
            finished = wait(10000);
        }
        if (!finished)
            std::printf("  harness: the drag thread of %s is stuck; left behind\n", drag.kind.c_str());
    } else if (drag.release) {
        drag.release();
    }
    seconds = std::chrono::duration<double>(Clock::now() - started).count();
    if (seconds > figures.longestSeconds)
        figures.longestSeconds = seconds;
    if (outcome->finished && FAILED(outcome->result))
        Fault("drag " + drag.kind + ": the target failed inside the drop (DoDragDrop 0x" + Hex(outcome->result) + ")");
    if (boxes) {
        ++figures.heldByMessageBox;
        Fault("drag " + drag.kind + ": the source was held by " + std::to_string(boxes) + " message box(es) of Nesk");
    }
    std::printf("  drag %-16s %s hr=0x%08lX effect=%lu %.1f s, %ld QueryContinueDrag, %ld formats listed, %ld stream reads\n",
                drag.kind.c_str(), outcome->finished ? "ended" : "STUCK", static_cast<unsigned long>(outcome->result),
                outcome->effect, seconds, control->continueCalls.load(), control->enumerated.load(),
                control->streamReads.load());
    std::fflush(stdout);
    CloseHandle(done);
    CheckAnswers("drag " + drag.kind);
    phase = "between attacks";
}

std::wstring dataFolder, victimFolder, tempFolder;

std::vector<Drag> Drags(int round)
{
    const CLIPFORMAT url = Registered(L"UniformResourceLocator"), urlW = Registered(L"UniformResourceLocatorW");
    std::vector<Drag> drags;

    std::string shortDrop = DropFiles({});
    shortDrop.resize(20);
    shortDrop += WideBytes(L"C:\\attack\\short name without end") + "x";  // odd size, no NUL at all
    drags.push_back({"short-hdrop", {{CF_HDROP, shortDrop}}});
    drags.push_back({"short-url", {{url, "http://exa"}, {urlW, std::string("h\0t", 3)}}});

    std::string beyond = DropFiles({L"C:\\attack\\beyond"});
    DWORD past = static_cast<DWORD>(beyond.size() + 64);
    memcpy(beyond.data(), &past, 4);
    drags.push_back({"pfiles-beyond", {{CF_HDROP, beyond}}});
    drags.push_back({"pfiles-wrap", {{CF_HDROP, DropFiles({L"C:\\attack\\wrap"}, 0xFFFFFFF0u)}}});

    drags.push_back({"long-name", {{CF_HDROP, DropFiles({L"C:\\" + std::wstring(50000, L'a')})}}});

    // A pipe of our own that accepts the connection and never says a word.
    std::wstring pipeName = L"\\\\.\\pipe\\nesk-attack-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                            std::to_wstring(round) + L".url";
    auto pipe = std::make_shared<HANDLE>(CreateNamedPipeW(pipeName.c_str(), PIPE_ACCESS_DUPLEX,
                                                          PIPE_TYPE_BYTE | PIPE_WAIT, 1, 4096, 4096, 0, nullptr));
    Drag pipeDrag{"pipe-url", {{CF_HDROP, DropFiles({pipeName})}}};
    pipeDrag.release = [pipe] {
        if (*pipe != INVALID_HANDLE_VALUE)
            CloseHandle(*pipe);
        *pipe = INVALID_HANDLE_VALUE;
    };
    drags.push_back(pipeDrag);

    drags.push_back({"endless-formats", {}, true});
    drags.push_back({"slow-stream", {{url, "", true}}});

    const std::string crlf = "http://x/\r\nIconFile=\\\\host\\share\\i.ico\r\n[InternetShortcut]\r\nURL=http://evil/";
    drags.push_back({"crlf-url", {{url, crlf + '\0'}, {urlW, WideBytes(Wide(crlf)) + std::string(2, '\0')}}});
    drags.push_back({"crlf-text", {{static_cast<CLIPFORMAT>(CF_TEXT), "http://y/\r\nIconFile=C:\\i.ico\r\n" + std::string(1, '\0')}}});

    Drag surrogate{"surrogate-title", {{url, std::string("http://z/") + '\0'}}};
    surrogate.sourceTitle = std::wstring(127, L'a') + L"\U0001F600" + L" - Browser";
    drags.push_back(surrogate);

    // Reading is allowed; the victim's file must stay as it is.
    drags.push_back({"climbing-url", {{CF_HDROP, DropFiles({dataFolder + L"x/../../../victim/important.url"})}}});
    return drags;
}

// ---- the registered drop message over Nesk's heaps ----

struct Range {
    ULONG_PTR base, size;
};

std::vector<Range> WritablePrivateRanges(HANDLE process)
{
    std::vector<Range> ranges;
    MEMORY_BASIC_INFORMATION info;
    ULONG_PTR at = 0x10000;
    while (VirtualQueryEx(process, reinterpret_cast<void*>(at), &info, sizeof info) == sizeof info) {
        if (info.State == MEM_COMMIT && info.Type == MEM_PRIVATE && (info.Protect & 0xFF) == PAGE_READWRITE &&
            !(info.Protect & PAGE_GUARD))
            ranges.push_back({reinterpret_cast<ULONG_PTR>(info.BaseAddress), info.RegionSize});
        ULONG_PTR next = reinterpret_cast<ULONG_PTR>(info.BaseAddress) + info.RegionSize;
        if (next <= at)
            break;
        at = next;
    }
    return ranges;
}

LRESULT SendToList(UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
{
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutW(ListBox(mainWindow), message, wParam, lParam, SMTO_NORMAL, 10000, &result))
        return -1;
    return static_cast<LRESULT>(result);
}

// Puts a file manager's copy of two files on the clipboard and lets Nesk import it, so that
// Nesk's heap holds the copy of a drop block the system made for it.
void ClipboardImport(const std::vector<std::wstring>& names)
{
    std::string bytes = DropFiles(names);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    memcpy(GlobalLock(block), bytes.data(), bytes.size());
    GlobalUnlock(block);
    if (!OpenClipboard(sourceWindow)) {
        GlobalFree(block);
        ++harnessErrors;
        std::printf("  harness: cannot open the clipboard\n");
        return;
    }
    EmptyClipboard();
    if (!SetClipboardData(CF_HDROP, block))
        GlobalFree(block);
    CloseClipboard();
    SendToList(LB_SETSEL, FALSE, -1);
    if (!Command(ID_TBCLIP))
        Fault("the window did not answer the clipboard import");
}

// Where the bytes of `block` lie in the process's writable memory.
std::vector<ULONG_PTR> CopiesOf(HANDLE process, const std::vector<Range>& ranges, const std::string& block)
{
    std::vector<ULONG_PTR> copies;
    std::string memory;
    for (const Range& range : ranges) {
        memory.assign(range.size, '\0');
        SIZE_T got = 0;
        if (!ReadProcessMemory(process, reinterpret_cast<void*>(range.base), memory.data(), range.size, &got))
            continue;
        for (size_t at = memory.find(block); at != std::string::npos && at < got; at = memory.find(block, at + 1))
            copies.push_back(range.base + at);
    }
    return copies;
}

class Sprayer {
public:
    Sprayer(Clock::time_point deadline, long long cap) : deadline_(deadline), cap_(cap)
    {
        POINT point = ScreenCenter(ListBox(mainWindow));
        ScreenToClient(mainWindow, &point);
        where_ = MAKELPARAM(point.x, point.y);
    }
    // Posts the message with this value; false once the spray is over (time, cap or crash).
    bool Post(ULONG_PTR value)
    {
        if (!PostMessageW(mainWindow, message_, value, where_)) {
            ++postFailures;
            if (!target->Running())
                return false;
            Sleep(1);
            return true;
        }
        ++posts;
        if (++batch_ < kPostsPerBatch)
            return true;
        return Drain();
    }
    // Posted messages come in order: once the list has taken this marker, the queue is empty
    // up to it, so it never holds more than one batch of ours (far below its 10,000).
    bool Drain()
    {
        batch_ = 0;
        const int mark = 20000 + (++marker_ % 2);
        PostMessageW(ListBox(mainWindow), LB_SETHORIZONTALEXTENT, mark, 0);
        if (!WaitFor([&] { return !target->Running() || SendToList(LB_GETHORIZONTALEXTENT) == mark; }, 30000))
            std::printf("  spray: Nesk did not get through a batch in 30 s\n");
        return target->Running() && posts < cap_ && Clock::now() < deadline_;
    }

private:
    const UINT message_ = RegisterWindowMessageW(L"Qiv_DROPFILES");
    Clock::time_point deadline_;
    long long cap_;
    LPARAM where_ = 0;
    int batch_ = 0, marker_ = 0;
};

// First the values around each copy of the clipboard's drop block that Nesk's memory holds
// (read as any program with the same rights can), then every 8-aligned value of every
// writable private range from the bottom up, as far as time and the cap allow.
void Spray(double seconds, long long cap, const std::string& clipboardBlock)
{
    phase = "Qiv_DROPFILES spray";
    std::vector<Range> ranges = WritablePrivateRanges(target->Handle());
    for (const Range& range : ranges)
        sprayCandidates += range.size / 8;
    std::vector<ULONG_PTR> copies = CopiesOf(target->Handle(), ranges, clipboardBlock);
    std::printf("spray: %zu writable private ranges of Nesk, %lld candidate values (cap %lld, %.0f s); "
                "%zu copies of the clipboard's drop block\n",
                ranges.size(), sprayCandidates, cap, seconds, copies.size());
    const LRESULT countBefore = SendToList(LB_GETCOUNT);
    const LRESULT extent = SendToList(LB_GETHORIZONTALEXTENT);
    Sprayer sprayer(Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds)), cap);
    bool going = true;
    for (ULONG_PTR copy : copies)
        for (ULONG_PTR value = (copy & ~ULONG_PTR{7}) - 4096; going && value <= copy + 4096; value += 8)
            going = sprayer.Post(value);
    long long nearCopies = posts;
    for (const Range& range : ranges)
        for (ULONG_PTR value = (range.base + 7) & ~ULONG_PTR{7}; going && value + 8 <= range.base + range.size;
             value += 8)
            going = sprayer.Post(value);
    if (target->Running())
        sprayer.Drain();
    if (!target->Running()) {
        AliveOrRestart("the Qiv_DROPFILES spray (after " + std::to_string(posts) + " posts)");
        return;
    }
    // The list gets its width back.
    PostMessageW(ListBox(mainWindow), LB_SETHORIZONTALEXTENT, extent, 0);
    WaitFor([&] { return !target->Running() || SendToList(LB_GETHORIZONTALEXTENT) == extent; }, 30000);
    LRESULT countAfter = SendToList(LB_GETCOUNT);
    if (countAfter > countBefore) {
        sprayTakenAsDrops = static_cast<int>(countAfter - countBefore);
        Fault("the spray's foreign values were taken as drops: " + std::to_string(sprayTakenAsDrops) +
              " items added");
    }
    std::printf("spray: %lld posts (%lld near the copies, %lld refused), %.1f%% of the candidates\n", posts,
                nearCopies, postFailures,
                sprayCandidates ? 100.0 * static_cast<double>(posts - nearCopies) / static_cast<double>(sprayCandidates)
                                : 0.0);
    CheckAnswers("the Qiv_DROPFILES spray");
}

// ---- removals whose text climbs out of the data folder ----

int RowOf(const std::wstring& text)
{
    std::vector<std::wstring> items = ListItems(mainWindow);
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i] == text)
            return static_cast<int>(i);
    return -1;
}

void RemoveClimbingItem()
{
    phase = "removing a climbing item";
    const std::wstring item = dataFolder + L"x/../../../victim/important.url";
    ClipboardImport({item});
    int row = RowOf(item);
    if (row < 0) {
        std::printf("  the clipboard import did not add %s\n", Utf8(item).c_str());
        return;
    }
    SendToList(LB_SETSEL, FALSE, -1);
    SendToList(LB_SETSEL, TRUE, row);
    if (!Command(ID_TBCLEAR))
        Fault("the window did not answer the removal of a climbing item");
    std::printf("  removed the item %s\n", Utf8(item).c_str());
    CheckAnswers("removing a climbing item");
}

void RemoveItemWithHiddenNul(int round)
{
    phase = "removing an item with a NUL";
    const std::wstring hostile = tempFolder + L"hostile" + std::to_wstring(round) + L".Nesk.log";
    std::wstring item = dataFolder + L"x/../../../victim/thesis.docx";
    item += L'\0';
    item += L".url";
    WriteLines(hostile, {L"### Nesk ###", item});
    Drag drop{"hostile-list", {{CF_HDROP, DropFiles({hostile})}}};
    RunDrag(drop);
    if (!target->Running())
        return;
    // Only when the hostile list is what the window shows: its one item, cut at the NUL.
    std::vector<std::wstring> shown = ListItems(mainWindow);
    if (shown.size() != 1 || shown[0] != item.substr(0, item.find(L'\0'))) {
        ++harnessErrors;
        std::printf("  harness: the hostile list did not open (%zu items shown); nothing removed\n", shown.size());
        return;
    }
    Command(ID_TBALLSELECT);
    if (!Command(ID_TBCLEAR))
        Fault("the window did not answer the removal of an item with a NUL");
    std::printf("  removed every item of %s\n", Utf8(hostile).c_str());
    CheckAnswers("removing an item with a NUL");
}

// ---- checks of the data folder ----

int BadShortcutFiles()
{
    int bad = 0;
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((dataFolder + L"*.url").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return 0;
    do {
        std::vector<std::wstring> lines;
        try {
            lines = ReadLines(dataFolder + data.cFileName);
        } catch (const std::exception&) {
            continue;
        }
        bool good = lines.size() == 2 && lines[0] == L"[InternetShortcut]" && lines[1].starts_with(L"URL=");
        for (const auto& line : lines)
            for (wchar_t c : line)
                good = good && c >= 0x20;
        if (!good) {
            ++bad;
            Fault("shortcut file " + Utf8(data.cFileName) + " holds " + std::to_string(lines.size()) +
                  " lines, not the two it should");
        }
    } while (FindNextFileW(find, &data));
    FindClose(find);
    return bad;
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    const double minutes = argc > 1 ? _wtof(argv[1]) : 2.0;
    const auto begun = Clock::now();
    const auto deadline = begun + std::chrono::duration<double, std::ratio<60>>(minutes);
    OleInitialize(nullptr);

    ResetDataFolder();
    dataFolder = DataFolder();
    tempFolder = TempFolder();
    wchar_t full[MAX_PATH] = {};
    GetFullPathNameW((dataFolder + L"x\\..\\..\\..\\victim\\").c_str(), MAX_PATH, full, nullptr);
    victimFolder = full;
    CreateDirectoryW(victimFolder.c_str(), nullptr);
    {
        WIN32_FIND_DATAW data;
        HANDLE find = FindFirstFileW((victimFolder + L"*").c_str(), &data);
        if (find != INVALID_HANDLE_VALUE) {
            do
                if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                    DeleteFileW((victimFolder + data.cFileName).c_str());
            while (FindNextFileW(find, &data));
            FindClose(find);
        }
    }
    WriteBytes(victimFolder + L"important.url", "[InternetShortcut]\r\nURL=http://bank.example/\r\n");
    WriteBytes(victimFolder + L"app.ini", "[Options]\r\nTheme=Blue\r\n");
    WriteBytes(victimFolder + L"thesis.docx", std::string(4096, 'T'));
    // The list file whose dropped name climbs out of its folder: Nesk may write this one.
    WriteLines(victimFolder + L"app.lst", {L"### Nesk ###", L"C:\\app item"});
    const auto victimBefore = Marks(victimFolder, L"app.lst");

    std::vector<std::wstring> items;
    for (int i = 0; i < 20; ++i)
        items.push_back(L"C:\\attack\\item " + std::to_wstring(i));
    WriteLines(dataFolder + L"Nesk.lst", items);
    const std::wstring clipA = tempFolder + L"clip a.txt", clipB = tempFolder + L"clip b.txt";
    WriteBytes(clipA, "a");
    WriteBytes(clipB, "b");

    WNDCLASSW cls{};
    cls.lpfnWndProc = DefWindowProcW;
    cls.hInstance = GetModuleHandleW(nullptr);
    cls.lpszClassName = L"NeskAttackSource";
    RegisterClassW(&cls);
    sourceWindow = CreateWindowExW(0, cls.lpszClassName, L"Attack source - Harness",
                                   WS_POPUP | WS_VISIBLE, 0, GetSystemMetrics(SM_CYSCREEN) - 40, 60, 40, nullptr,
                                   nullptr, cls.hInstance, nullptr);

    int round = 0;
    std::thread pinger;
    try {
        StartNesk();
        pinger = std::thread(Pinger);
        std::printf("Nesk.exe process %lu; data folder %s; victim folder %s\n", target->Id(), Utf8(dataFolder).c_str(),
                    Utf8(victimFolder).c_str());

        // Round one: the spray, then every drag, then the removals and the list-file drop.
        ClipboardImport({clipA, clipB});
        const double total = minutes * 60.0;
        Spray(total * 0.4 > 30 ? total * 0.4 : 30, 4000000, DropFiles({clipA, clipB}));
        while (round == 0 || Clock::now() < deadline) {
            ++round;
            std::printf("round %d\n", round);
            for (const Drag& drag : Drags(round)) {
                try {
                    RunDrag(drag);
                } catch (const std::exception& error) {
                    ++harnessErrors;
                    std::printf("  harness: %s: %s\n", drag.kind.c_str(), error.what());
                    AliveOrRestart("drag " + drag.kind);
                }
            }
            if (round == 1) {
                try {
                    RemoveClimbingItem();
                    RemoveItemWithHiddenNul(round);
                    RunDrag({"climbing-list", {{CF_HDROP, DropFiles({victimFolder + L"dir.Nesk.log\\q/../../../victim/app.lst"})}}});
                } catch (const std::exception& error) {
                    ++harnessErrors;
                    std::printf("  harness: %s\n", error.what());
                    AliveOrRestart("the removals");
                }
            }
        }

        phase = "closing";
        stopPinger = true;
        pinger.join();
        if (!target->Close(15000)) {
            Fault("Nesk did not close within 15 s");
            target->Kill();
        } else if (target->ExitCode() != 0) {
            ++crashes;
            char code[32];
            std::snprintf(code, sizeof code, "0x%08lX", target->ExitCode());
            Fault("Nesk ended with exit code " + std::string(code) + " at close");
        }
    } catch (const std::exception& error) {
        ++harnessErrors;
        Fault(std::string("the harness could not go on: ") + error.what());
        if (target && target->Running())
            target->Kill();
    }
    stopPinger = true;
    if (pinger.joinable())
        pinger.join();

    // Outside the data folder nothing may have changed, and the list keeps its items.
    int changedOutside = CompareMarks(victimBefore, Marks(victimFolder, L"app.lst"), victimFolder);
    std::vector<std::wstring> kept;
    try {
        kept = ReadLines(dataFolder + L"Nesk.lst");
    } catch (const std::exception&) {
    }
    size_t found = 0;
    for (const auto& line : kept)
        if (found < items.size() && line == items[found])
            ++found;
    if (found < items.size())
        Fault("Nesk.lst lost items: " + std::to_string(found) + " of " + std::to_string(items.size()) + " still there");
    int badShortcuts = BadShortcutFiles();
    if (worstAnswerMs > static_cast<long>(kAnswerLimitMs))
        Fault("the window kept a message waiting for " + std::to_string(worstAnswerMs.load()) + " ms (during " +
              worstAnswerPhase + "); " + std::to_string(slowAnswers.load()) + " answers took over a second");

    std::printf("\n%.1f min, %d rounds\n", std::chrono::duration<double, std::ratio<60>>(Clock::now() - begun).count(),
                round);
    std::printf("Qiv_DROPFILES: %lld posts (%lld refused) of %lld candidate values; %d items added by them\n", posts,
                postFailures, sprayCandidates, sprayTakenAsDrops);
    for (const auto& [kind, f] : dragFigures)
        std::printf("drag %-16s run %d, hung %d, held by a message box %d, longest %.1f s\n", kind.c_str(), f.run,
                    f.hung, f.heldByMessageBox, f.longestSeconds);
    std::printf("answers: %ld pings, worst %ld ms (during %s), %ld over %lu ms\n", pings.load(), worstAnswerMs.load(),
                worstAnswerPhase.c_str(), slowAnswers.load(), kAnswerLimitMs);
    std::printf("files changed outside the data folder: %d; bad shortcut files: %d; list items kept: %zu of %zu\n",
                changedOutside, badShortcuts, found, items.size());
    std::printf("crashes: %d; Nesk killed to free a drag: %d; harness errors: %d\n", crashes, killedToFreeADrag,
                harnessErrors);
    std::printf("%zu faults\n", faults.size());
    DestroyWindow(sourceWindow);
    return faults.empty() && harnessErrors == 0 ? 0 : 1;
}
