# Lays out the demo suite (cmake -P): the launcher's folder "QV" with the program and its qv.ini,
# the registrations module, and the sample module installed under some other module program
# names, in sibling folders. Expects SUITE (the suite root), LAUNCHER (the built QV-K7), MODULE
# (the built sample module), DEMODB (the demo database builder) and, optionally, CADASTROS (the
# built registrations module; without it the sample module stands in for it too).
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
if(CADASTROS)
  file(COPY_FILE "${CADASTROS}" "${SUITE}/cadastros/qvcadastros.exe")
endif()

# The demo company database, made once; delete dados/empresa.db to make it anew.
set(database "${SUITE}/dados/empresa.db")
if(NOT EXISTS "${database}")
  execute_process(COMMAND "${DEMODB}" --sqlite "${database}" RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "The demo database could not be made")
  endif()
endif()

# The configuration file: a profile file (CR LF), kind "Access" on the demo database, named
# relative to the launcher's folder (the programs take a relative database file from there), so
# that the suite works wherever it lies and wherever it moves. An existing qv.ini is kept, but for
# the absolute path to the demo database that earlier layouts wrote, which is made relative.
set(ini "${SUITE}/QV/qv.ini")
set(connection "Provider=SQLite;Data Source=../dados/empresa.db")
if(NOT EXISTS "${ini}")
  string(CONCAT text
    "; Configuração dos programas do sistema nesta estação.\r\n"
    "; Banco é o tipo de banco de dados: Access (a conexão inteira na chave Access),\r\n"
    "; SQLServer (SQLServer + o servidor digitado no login + SQLServer1), Oracle (Oracle +\r\n"
    "; senha + Oracle1 + usuário + Oracle2 + servidor + Oracle3) ou outro nome, cuja chave\r\n"
    "; traz a conexão inteira. Cada valor tem no máximo 99 caracteres. Um arquivo de banco\r\n"
    "; SQLite indicado por caminho relativo é procurado a partir desta pasta.\r\n"
    "[Conexao]\r\n"
    "Banco=Access\r\n"
    "Access=${connection}\r\n"
    "; SQL Server via ODBC (FreeTDS):\r\n"
    ";Banco=SQLServer\r\n"
    ";SQLServer=Provider=ODBC;Driver={FreeTDS};Port=1433;Server=\r\n"
    ";SQLServer1=;Database=empresa;UID=qv;PWD=senha-do-banco\r\n"
    "; Oracle via ODBC:\r\n"
    ";Banco=Oracle\r\n"
    ";Oracle=Provider=ODBC;Driver={Oracle};Pwd=\r\n"
    ";Oracle1=;Uid=\r\n"
    ";Oracle2=;Dbq=\r\n"
    ";Oracle3=\r\n"
    "; PostgreSQL (o nome do tipo é a chave da conexão inteira):\r\n"
    ";Banco=PostgreSQL\r\n"
    ";PostgreSQL=Provider=PostgreSQL;Host=servidor;Database=empresa;User ID=qv;Password=senha\r\n"
    "[Email]\r\n"
    "Zired=suporte@example.com\r\n")
  # Profile files are Windows-1252 on disk.
  file(WRITE "${ini}.utf8" "${text}")
  execute_process(COMMAND iconv -f UTF-8 -t WINDOWS-1252 "${ini}.utf8" OUTPUT_FILE "${ini}"
                  RESULT_VARIABLE failed)
  file(REMOVE "${ini}.utf8")
  if(failed)
    message(FATAL_ERROR "qv.ini could not be written in Windows-1252")
  endif()
else()
  # (sed keeps the CR LF line ends, which CMake's own file reading drops.)
  execute_process(
    COMMAND sed -e "s|^Access=Provider=SQLite;Data Source=/.*/dados/empresa\\.db|Access=${connection}|"
            "${ini}"
    OUTPUT_FILE "${ini}.new~" RESULT_VARIABLE failed)
  file(SHA256 "${ini}" before)
  file(SHA256 "${ini}.new~" after)
  if(failed)
    file(REMOVE "${ini}.new~")
    message(FATAL_ERROR "${ini} could not be read")
  elseif(before STREQUAL after)
    file(REMOVE "${ini}.new~")
  else()
    file(RENAME "${ini}.new~" "${ini}")
    message(STATUS "qv.ini names the demo database relative to the launcher's folder now")
  endif()
endif()

# The programs read at most 99 characters of a value: a longer one would be cut, and the sign-in
# would fail on a connection nobody wrote. Semicolons stand in for list separators while the
# lines are looked at.
file(READ "${ini}" content)
string(ASCII 31 semicolon)
string(REPLACE ";" "${semicolon}" content "${content}")
string(REPLACE "\r" "" content "${content}")
string(REPLACE "\n" ";" lines "${content}")
set(section "")
foreach(line IN LISTS lines)
  if(line MATCHES "^[ \t]*\\[([^]]*)")
    set(section "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^[ \t]*([^ \t${semicolon}=][^=]*)=(.*)$")
    string(STRIP "${CMAKE_MATCH_1}" key)
    string(REGEX REPLACE " +$" "" value "${CMAKE_MATCH_2}")
    string(LENGTH "${value}" length)
    if(length GREATER 99)
      message(FATAL_ERROR "${ini}: the value of ${key} in [${section}] has ${length} characters; "
                          "the programs read only its first 99, so it would be cut. Shorten it "
                          "(a database file can be named relative to the launcher's folder).")
    endif()
  endif()
endforeach()
message(STATUS "Demo suite ready in ${SUITE}")
