#pragma once

// The File menu's two exports that leave the website on disk for the user: the
// folder for their own FTP program and the CD image.
namespace veld {

class MainForm;

// File > Create folder for FTP release.
void mnu_rilascio_ftp_Click();

void Connect_Export_Commands(MainForm &form);

} // namespace veld
