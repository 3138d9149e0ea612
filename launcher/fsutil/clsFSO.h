#pragma once
// clsFSO: the launcher's general-purpose file-system class. Path pieces, existence tests for
// drives, files and folders, a write-permission probe, moves and copies that keep the read-only
// attribute, folder removal, file and folder listings with an extension filter, size and date
// totals over a listing, a case-insensitive text search, temporary names, files and folders, a
// folder picker, path shortening for display and disk space.
//
// How the class's terms read on this platform:
// - Paths use the platform separator "/". Add_Trailing_Slash, Remove_Trailing_Slash, Get_Path,
//   Get_Filename and Shrink_2_Fit work with it; a rooted path begins with "/", so Shrink_2_Fit
//   gives heads such as "/.../Data/file.txt". Blanks trimmed by the members are spaces only.
// - A drive is a mounted file system; the drive of a path is the mount point that holds it (read
//   from /proc/self/mountinfo, links in the path resolved). Drive_Exist, File_Exist, IsDriveReady
//   and Get_Disk_Space need an absolute path where a drive letter would be asked; relative paths
//   give false. IsDriveReady asks the mount point with statvfs. Drive-type codes: 0 unknown,
//   1 removable (vfat, exfat), 2 fixed (ext4, xfs, btrfs, overlay ...), 3 network (nfs, cifs,
//   sshfs ...), 4 CD-ROM (iso9660, udf), 5 RAM disk (tmpfs, ramfs), chosen from the file-system
//   type. Available_Drives lists the mount points of real file systems (kernel views such as proc,
//   sysfs and cgroup left out) that are folders, once each, in the kernel's order.
// - Attributes: read-only (R, 1) = the owner has no write permission; hidden (H, 2) = the name
//   begins with "."; folder (D, 16); archive (A, 32) = a regular file; a symbolic link is "Alias"
//   (64) and nothing else. System and volume never occur. Giving a file the read-only attribute
//   clears the owner's write permission; clearing it sets that permission.
// - Get_Version gives the version a shared library's file name carries ("libx.so.1.2.3" gives
//   "1.2.3"), otherwise an empty text.
// - The temporary folder is QDir::tempPath(); temporary files are created atomically with the
//   prefix (mkstemp), temporary folders with an exclusive mkdir readable by their owner alone.
// - Disk space comes from statvfs; free space is every free byte of the file system.
// - BrowseForFolder asks the UI service's folder dialog.
// - "Letting pending window messages run" is QCoreApplication::processEvents().
// - File dates are texts "dd/MM/yyyy HH:mm:ss" in local time; the date of Get_Totals is a text
//   "dd/mm/yyyy". A file system that keeps no creation time gives the modification time instead.
// - Listings visit the entries of a folder in name order; a symbolic link to a file counts as a
//   file, a symbolic link to a folder is not entered.
// - Error numbers and descriptions in the failure boxes are the system's (errno and its text).
//
// Failures: Create_Dir_Struct, Move_File, Copy_File, DelTree32 and Get_Totals show their box
// through the UI service and return false (or "0"). Drive_Exist, File_Exist, Get_FileInfo,
// IsThisRestricted and Get_Disk_Space return false silently. TextSearch, Get_FileList,
// Get_DirList and Create_Tmp_Folder pass their failure to the caller as an FsoError.
//
// User-interface thread only. File_Found and Total_Updated are delivered synchronously inside the
// member that raises them.

#include "platform/ui/UiService.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <stdexcept>

class QWidget;

namespace qv {

// A failure passed to the caller: the system's error number and its text.
class FsoError : public std::runtime_error {
public:
    FsoError(int number, const QString& description);
    int number() const { return number_; }
    const QString& description() const { return description_; }

private:
    int number_;
    QString description_;
};

// What Get_FileInfo found out about the last file it examined.
struct FileRecord {
    QString Drive;
    QString Path;
    QString ParentFolder;
    QString Size;
    QString Type;
    QString Extension;
    QString DateLastAccessed;
    QString DateLastModified;
    QString DateCreated;
    QString Attributes;

    bool operator==(const FileRecord&) const = default;
};

class clsFSO : public QObject {
    Q_OBJECT
    Q_PROPERTY(double Count READ Count WRITE setCount)

public:
    explicit clsFSO(platform::UiService& ui, QObject* parent = nullptr);
    ~clsFSO() override;

    // Files matched by Get_FileList in filter mode; never reset by the listing itself.
    double Count() const { return count_; }
    void setCount(double dblData) { count_ = dblData; }
    // The record that Get_FileInfo fills.
    const FileRecord& fileRecord() const { return record_; }

    bool IsDriveReady(const QString& strDrive) const;
    bool Create_Dir_Struct(const QString& strPath);
    static QString Get_Extension(const QString& strFilename);
    static QString Get_Filename(const QString& strFilename);
    static QString Get_Path(const QString& strFilename);
    static QString Get_Version(const QString& strFilename);
    bool Drive_Exist(const QString& strSearchData, qint32& lngDriveType) const;
    bool File_Exist(const QString& strSearchItem) const;
    bool Folder_Exist(const QString& strFolder) const;
    QStringList Available_Drives() const;
    bool IsThisRestricted(const QString& folder) const;
    bool Get_FileInfo(const QString& strFilename);
    static QString Attribute_String(qint32 lngValue);
    bool Move_File(const QString& strSource, const QString& strTarget);
    bool Copy_File(const QString& strSource, const QString& strTarget);
    bool DelTree32(const QString& strPath);
    static QString Add_Trailing_Slash(const QString& strPath);
    static QString Remove_Trailing_Slash(const QString& strPath);
    QStringList TextSearch(const QString& strPath, const QString& strText) const;
    QString Get_Totals(const QString& folder, qint16 mode, const QString& filterOrDate,
                       bool recurse);
    QString Get_FileList(const QString& folder, bool recurse, const QString& filter);
    QString Get_DirList(const QString& strPath) const;
    // With an empty (or blank) folder the temporary folder is used, and written back.
    QString Create_Tmp_Filename(QString& strTmpFolder);
    QString Create_Tmp_Filename();
    QString Create_Tmp_Folder();
    static QString Remove_Nulls(const QString& strInput);
    QString Create_Tmp_Name(qint16 intLength);
    float Rnd2(float low, float high);
    QString BrowseForFolder(QWidget* frm = nullptr, const QString& strPrompt = {});
    static QString Shrink_2_Fit(const QString& strPath_to_Resize, qint16 intMaxLen);
    bool Get_Disk_Space(const QString& drive, double& total, double& free, double& used) const;

signals:
    void File_Found(double count, const QString& path);
    void Total_Updated(double total, const QString& path);

private:
    enum class Transfer { Move, Copy };
    bool transfer(Transfer kind, const QString& strSource, const QString& strTarget);
    void listFiles(const QString& folder, bool recurse, const QString& filter, QStringList& out);

    platform::UiService& ui_;
    double count_ = 0;
    FileRecord record_;
};

}  // namespace qv
