# Lays out the demo suite (cmake -P): the launcher's folder "QV" with the program and its qv.ini,
# and the sample module installed under some of the module program names, in sibling folders.
# Expects SUITE (the suite root), LAUNCHER (the built QV-K7) and MODULE (the built sample module).
#
# Modules installed: Cadastros, Relatórios and Farmácia on the bar, Contas a Pagar and Caixa on
# the financial panel. The other seven are left out, so the bars show trimmed and two financial
# elements show disabled.

foreach(var SUITE LAUNCHER MODULE)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "MakeSuite.cmake needs -D${var}=...")
  endif()
endforeach()

set(installed
  cadastros/qvcadastros.exe
  relatorios/qvrelatorios.exe
  farma/qvfarma.exe
  contaspagar/qvpagar.exe
  caixa/qvcaixa.exe)
set(all_folders cadastros estoque vendas relatorios pneus farma apoio sngpc contaspagar
    contasreceber bancos caixa)

# The module folders are rebuilt from scratch; the data folder and an existing qv.ini are kept.
foreach(folder ${all_folders})
  file(REMOVE_RECURSE "${SUITE}/${folder}")
endforeach()
file(MAKE_DIRECTORY "${SUITE}/QV" "${SUITE}/dados")
file(COPY_FILE "${LAUNCHER}" "${SUITE}/QV/QV-K7")
foreach(program ${installed})
  get_filename_component(folder "${program}" DIRECTORY)
  file(MAKE_DIRECTORY "${SUITE}/${folder}")
  file(COPY_FILE "${MODULE}" "${SUITE}/${program}")
endforeach()

# The configuration file: a profile file (CR LF). The database kind "Access" with the connection
# string of the demo database, which the demo database builder writes to dados/qvdemo.db.
set(ini "${SUITE}/QV/qv.ini")
if(NOT EXISTS "${ini}")
  set(database "${SUITE}/dados/qvdemo.db")
  set(connection "Provider=QSQLITE;Data Source=${database}")
  string(LENGTH "${connection}" length)
  if(length GREATER 99)
    message(WARNING "The demo suite lies too deep: a configuration value holds at most 99 "
                    "characters, and the connection string has ${length}. Build in a shorter path.")
  endif()
  string(CONCAT text
    "[Conexao]\r\n"
    "Banco=Access\r\n"
    "Access=${connection}\r\n"
    "[Email]\r\n"
    "Zired=suporte@example.com\r\n")
  file(WRITE "${ini}" "${text}")
endif()
message(STATUS "Demo suite ready in ${SUITE}")
