#include "platform/FileAccess.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace fileaccess {

namespace {

constexpr QFileDevice::Permissions kOthers = QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
constexpr QFileDevice::Permissions kGroup = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup;
// Qt reports the owner's rights twice, as the owner's and as the current user's.
constexpr QFileDevice::Permissions kUser = QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser;

// Sets the rights; a folder keeps its set-group-id bit, by which a shared folder hands its group
// on to what is made in it.
bool setRights(const QString &path, QFileDevice::Permissions p)
{
#ifdef Q_OS_UNIX
    const QByteArray local = QFile::encodeName(path);
    struct stat st;
    if (::stat(local.constData(), &st) != 0)
        return false;
    const int bits = int(p.toInt());
    mode_t mode = mode_t(((bits >> 6) & 0700) | ((bits >> 1) & 070) | (bits & 07));
    if (S_ISDIR(st.st_mode))
        mode |= st.st_mode & S_ISGID;
    return ::chmod(local.constData(), mode) == 0;
#else
    return QFile::setPermissions(path, p);
#endif
}

bool ownedByUs(const QFileInfo &info)
{
#ifdef Q_OS_UNIX
    return info.ownerId() == uint(geteuid());
#else
    Q_UNUSED(info);
    return true;
#endif
}

// The permissions as they should be: nothing for others, nothing for the group unless it shares.
bool tighten(const QString &path, bool group)
{
    const QFileInfo info(path);
    if (info.isSymLink() || !ownedByUs(info))
        return false;
    const QFileDevice::Permissions now = info.permissions() & ~kUser;
    QFileDevice::Permissions wanted = now & ~kOthers;
    if (!group)
        wanted &= ~kGroup;
    if (wanted == now)
        return false;
    return setRights(path, wanted);
}

} // namespace

bool isGroupShared(const QString &folder)
{
    return QFileInfo(folder).permissions().testFlag(QFileDevice::WriteGroup);
}

QFileDevice::Permissions folderPermissions(bool group)
{
    QFileDevice::Permissions p = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    if (group)
        p |= kGroup;
    return p;
}

QFileDevice::Permissions filePermissions(bool group)
{
    QFileDevice::Permissions p = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    if (group)
        p |= QFileDevice::ReadGroup | QFileDevice::WriteGroup;
    return p;
}

bool makePrivateFolder(const QString &folder)
{
    const QString clean = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    if (QFileInfo(clean).isDir())
        return true;
    // Each missing folder on the way gets the rights of the one it is made in.
    const QString parent = QFileInfo(clean).path();
    if (parent != clean && !makePrivateFolder(parent))
        return false;
    if (!QDir().mkdir(clean))
        return QFileInfo(clean).isDir(); // made a moment ago by another copy of the program
    setRights(clean, folderPermissions(isGroupShared(parent)));
    return true;
}

bool protectFile(const QString &file)
{
    return setRights(file, filePermissions(isGroupShared(QFileInfo(file).path())));
}

bool tightenFolder(const QString &folder)
{
    const bool group = isGroupShared(folder);
    bool changed = tighten(folder, group);
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        changed = tighten(it.next(), group) || changed;
    return changed;
}

bool isOpenToOthers(const QString &folder)
{
    return (QFileInfo(folder).permissions() & kOthers) != 0;
}

void restrictNewFiles(const QString &programFolder)
{
#ifdef Q_OS_UNIX
    umask(isGroupShared(programFolder) ? 007 : 077);
#else
    Q_UNUSED(programFolder);
#endif
}

} // namespace fileaccess
