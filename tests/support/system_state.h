// Test helpers that change some state of the system for one test and put it
// back: inode flags (immutable, append-only) and the LC_CTYPE locale.
#pragma once

#include <filesystem>
#include <string>

// Sets and clears inode flags (FS_IMMUTABLE_FL, FS_APPEND_FL) as chattr does;
// false where the file system or the user's rights do not allow it.
bool change_inode_flags(const std::filesystem::path& path, int set, int clear);

// Makes everything under dir (and dir) removable again: no immutable or
// append-only flags, owner access.
void make_removable(const std::filesystem::path& dir);

// Switches LC_CTYPE while it lives.
struct CtypeLocale {
    std::string saved;
    bool ok;
    explicit CtypeLocale(const char* name);
    ~CtypeLocale();
    CtypeLocale(const CtypeLocale&) = delete;
    CtypeLocale& operator=(const CtypeLocale&) = delete;
};
