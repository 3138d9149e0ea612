# Lays out the demo suite (cmake -P): the launcher's folder "QV" with the program and its qv.ini,
# and the sample module installed under some of the module program names, in sibling folders.
# Expects SUITE (the suite root), LAUNCHER (the built QV-K7), MODULE (the built sample module) and
# DEMODB (the demo database builder).
#
# Modules installed: Cadastros, Relatórios and Farmácia on the bar, Contas a Pagar and Caixa on
# the financial panel. The other seven are left out, so the bars show trimmed and two financial
# elements show disabled.

foreach(var SUITE LAUNCHER MODULE DEMODB)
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

# The demo company database, made once; delete dados/empresa.db to make it anew.
set(database "${SUITE}/dados/empresa.db")
if(NOT EXISTS "${database}")
  execute_process(COMMAND "${DEMODB}" --sqlite "${database}" RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "The demo database could not be made")
  endif()
endif()

# The configuration file: a profile file (CR LF), kind "Access" on the demo database, with
# examples of the other kinds in comments.
set(ini "${SUITE}/QV/qv.ini")
if(NOT EXISTS "${ini}")
  set(connection "Provider=SQLite;Data Source=${database}")
  string(LENGTH "${connection}" length)
  if(length GREATER 99)
    message(WARNING "The demo suite lies too deep: a configuration value holds at most 99 "
                    "characters, and the connection string has ${length}. Build in a shorter path.")
  endif()
  string(CONCAT text
    "; Configuration of the suite's programs on this workstation.\r\n"
    "; Banco is the database kind: Access (the connection string in Access, used whole),\r\n"
    "; SQLServer (SQLServer + the server typed at sign-in + SQLServer1), Oracle (Oracle +\r\n"
    "; password + Oracle1 + user + Oracle2 + server + Oracle3), or any other name whose key\r\n"
    "; holds the whole connection string. Each value holds at most 99 characters.\r\n"
    "[Conexao]\r\n"
    "Banco=Access\r\n"
    "Access=${connection}\r\n"
    "; SQL Server through ODBC (FreeTDS):\r\n"
    ";Banco=SQLServer\r\n"
    ";SQLServer=Provider=ODBC;Driver={FreeTDS};Port=1433;Server=\r\n"
    ";SQLServer1=;Database=empresa;UID=qv;PWD=senha-do-banco\r\n"
    "; Oracle through ODBC:\r\n"
    ";Banco=Oracle\r\n"
    ";Oracle=Provider=ODBC;Driver={Oracle};Pwd=\r\n"
    ";Oracle1=;Uid=\r\n"
    ";Oracle2=;Dbq=\r\n"
    ";Oracle3=\r\n"
    "; PostgreSQL (the kind's name is the key of its whole connection string):\r\n"
    ";Banco=PostgreSQL\r\n"
    ";PostgreSQL=Provider=PostgreSQL;Host=servidor;Database=empresa;User ID=qv;Password=senha\r\n"
    "[Email]\r\n"
    "Zired=suporte@example.com\r\n")
  file(WRITE "${ini}" "${text}")
endif()
message(STATUS "Demo suite ready in ${SUITE}")
