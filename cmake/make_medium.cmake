# Lays out the installation medium: the three trees the installer copies, the
# installer itself and, in "Vantomar Installer", the second stage with the
# program files it installs. Called with DATA, OUT, SETUP, SECOND, EDITOR, HELP,
# UNINSTALL, PLAYER and PLAYER_SETUP set.
file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${OUT}/Vantomar_Tools/Player Setup" "${OUT}/Vantomar Installer/Vantomar")

file(COPY "${DATA}/Vantomar/Vantomar_System" DESTINATION "${OUT}")
if(EXISTS "${DATA}/Vantomar/Vantomar_Tools")
  file(COPY "${DATA}/Vantomar/Vantomar_Tools" DESTINATION "${OUT}")
endif()
file(COPY "${DATA}/Vantomar Graphic" DESTINATION "${OUT}")
file(COPY_FILE "${HELP}" "${OUT}/Vantomar_Tools/Help.exe")
file(COPY_FILE "${UNINSTALL}" "${OUT}/Vantomar_Tools/Player Setup/Uninstall.exe")
file(COPY_FILE "${PLAYER}" "${OUT}/Vantomar_Tools/multimedia.exe")
file(COPY_FILE "${PLAYER_SETUP}" "${OUT}/Vantomar_Tools/Player Setup/Player.exe")

file(COPY_FILE "${SETUP}" "${OUT}/veld-setup")
file(COPY_FILE "${SECOND}" "${OUT}/Vantomar Installer/setup.exe")
file(COPY_FILE "${SECOND}" "${OUT}/Vantomar Installer/setup1.exe")

# Help pages, the catalogue and its templates: the folders of the program
# folder whose names begin with "_".
file(GLOB payload LIST_DIRECTORIES true "${DATA}/Vantomar/_*")
foreach(folder IN LISTS payload)
  file(COPY "${folder}" DESTINATION "${OUT}/Vantomar Installer/Vantomar")
endforeach()
file(COPY_FILE "${EDITOR}" "${OUT}/Vantomar Installer/Vantomar/Morvane VELD 2.0.exe")

file(CHMOD "${OUT}/veld-setup" "${OUT}/Vantomar Installer/setup.exe" "${OUT}/Vantomar Installer/setup1.exe"
     "${OUT}/Vantomar Installer/Vantomar/Morvane VELD 2.0.exe" "${OUT}/Vantomar_Tools/Help.exe"
     "${OUT}/Vantomar_Tools/Player Setup/Uninstall.exe" "${OUT}/Vantomar_Tools/multimedia.exe"
     "${OUT}/Vantomar_Tools/Player Setup/Player.exe"
     PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
