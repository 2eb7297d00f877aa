// An attachment drag's descriptor from another program, as the plan of files it becomes: the
// names are the sender's, so whatever they hold, every path planned lies inside our folder,
// climbs nowhere and names no device, and nothing that exists is planned over.
#include "exchange/IncomingFiles.h"
#include "fuzz/FuzzPlatform.h"
#include "ole/ClipboardBytes.h"

namespace {

const std::wstring kFolder = L"C:\\Data\\Files\\";

bool Climbs(const std::wstring& relative)
{
    size_t start = 0;
    while (start <= relative.size()) {
        size_t end = relative.find(L'\\', start);
        if (end == std::wstring::npos)
            end = relative.size();
        std::wstring part = relative.substr(start, end - start);
        if (part.empty() || part == L"." || part == L"..")
            return true;
        start = end + 1;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    nesk::fuzz::InstallFakePlatform();
    if (size == 0)
        return 0;
    bool wide = data[0] & 1;
    std::vector<uint8_t> block(data + 1, data + size);
    auto items = nesk::ReadFileDescriptorItems(block.data(), block.size(), wide);
    if (!items)
        return 0;
    std::vector<nesk::IncomingName> names;
    for (const auto& item : *items)
        names.push_back({item.name, (item.attributes & 0x10) != 0});
    // Every other name the sender asked for is "taken", so the plan must number around it.
    std::vector<std::wstring> existing;
    for (size_t i = 0; i < names.size(); i += 2)
        existing.push_back(kFolder + names[i].name);
    auto taken = [&](const std::wstring& path) {
        for (const auto& e : existing)
            if (e == path)
                return true;
        return false;
    };
    for (const auto& step : nesk::PlanAttachments(kFolder, names, taken)) {
        if (step.path.compare(0, kFolder.size(), kFolder) != 0)
            __builtin_trap();  // outside our folder
        std::wstring relative = step.path.substr(kFolder.size());
        if (Climbs(relative) || relative.find(L'/') != std::wstring::npos ||
            relative.find(L':') != std::wstring::npos || relative.find(L'\0') != std::wstring::npos)
            __builtin_trap();
        if (step.topLevel && taken(step.path))
            __builtin_trap();  // planned over something that exists
    }
    return 0;
}
