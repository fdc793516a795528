// Root may read and write any file, so a test of what an ordinary player meets runs its body
// as nobody when the tests run as root: the effective user and group change for the scope,
// and the scratch directory (the current one) is opened to them meanwhile.
#pragma once

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

class AsOrdinaryUser {
public:
    AsOrdinaryUser() {
        if (geteuid() != 0) return;
        const passwd* nobody = getpwnam("nobody");
        struct stat status;
        if (!nobody || stat(".", &status) != 0) return;
        mode_ = status.st_mode & 07777;
        if (chmod(".", 0777) != 0) return;
        if (setegid(nobody->pw_gid) != 0 || seteuid(nobody->pw_uid) != 0) {
            restore();
            return;
        }
        switched_ = true;
    }
    ~AsOrdinaryUser() { restore(); }
    AsOrdinaryUser(const AsOrdinaryUser&) = delete;
    AsOrdinaryUser& operator=(const AsOrdinaryUser&) = delete;

    // Does the body run as a user whom permissions bind?
    bool bound() const { return geteuid() != 0; }

private:
    void restore() {
        if (switched_ && (seteuid(0) != 0 || setegid(0) != 0)) return;
        switched_ = false;
        if (mode_) chmod(".", mode_);
        mode_ = 0;
    }
    mode_t mode_ = 0;
    bool switched_ = false;
};
