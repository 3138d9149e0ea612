#pragma once
// Who the selector control is to the programs that host it: its type library, class, programmatic
// name, interfaces and the dispatch identifiers of its properties and events, in one table.
//
// The identifiers below are also the control's class information (ClassID, InterfaceID,
// EventsID, Version), under the names Qt's ActiveX bridge reads. The type library's version
// (59.0) is the control's identity to its hosts, not the library's release (brelux/version.h).
//
// Thread: constants and functions without state; any thread.

#include "selector/shared/BreluxExport.h"

#include <QtGlobal>

#include <array>

#define BRELUX_TYPELIB_ID "{58F785CE-CED1-11D5-A532-000021216C9D}"
#define BRELUX_CLASS_ID "{58F785D0-CED1-11D5-A532-000021216C9D}"
#define BRELUX_INTERFACE_ID "{466E2F99-C204-4815-B619-E547AA34C4DA}"
#define BRELUX_EVENTS_ID "{C93FF088-5210-4402-BE26-4061B47443E4}"
#define BRELUX_TYPELIB_VERSION "59.0"

namespace brelux {

struct TypeLibraryIdentity {
    const char* name;
    const char* helpText;
    int majorVersion;
    int minorVersion;
    const char* libraryId;
    const char* className;
    const char* classId;
    const char* programmaticName;
    const char* interfaceName;
    const char* interfaceId;
    const char* eventsName;
    const char* eventsId;
};

inline constexpr TypeLibraryIdentity kIdentity{"Brelux",
                                               "Brelux",
                                               59,
                                               0,
                                               BRELUX_TYPELIB_ID,
                                               "ZiredBrelux",
                                               BRELUX_CLASS_ID,
                                               "Brelux.ZiredBrelux",
                                               "_ZiredBrelux",
                                               BRELUX_INTERFACE_ID,
                                               "__ZiredBrelux",
                                               BRELUX_EVENTS_ID};

struct PropertyIdentity {
    const char* name;
    qint32 dispatchId;
    const char* description;  // the type library's help text, empty when it has none
};

// The 28 properties of the default interface in interface order; row n (from 1) has the dispatch
// identifier 0x68030000 + 28 - n.
inline constexpr qint32 kFirstDispatchId = 0x68030000;
inline constexpr int kPropertyCount = 28;
constexpr qint32 dispatchIdOfRow(int row) {
    return kFirstDispatchId + kPropertyCount - row;
}

inline constexpr const char* kTitleDescription =
    "Returns/sets the text displayed in an object's title bar or below an object's icon.";

inline constexpr std::array<PropertyIdentity, kPropertyCount> kProperties{{
    {"Enabled", dispatchIdOfRow(1),
     "Returns/sets a value that determines whether an object can respond to user-generated "
     "events."},
    {"FVisible", dispatchIdOfRow(2), ""},
    {"CVisible", dispatchIdOfRow(3), ""},
    {"Docto", dispatchIdOfRow(4), ""},
    {"Tabela", dispatchIdOfRow(5), "define a tabela para procura"},
    {"SemCadastro", dispatchIdOfRow(6), ""},
    {"Aux_Nome", dispatchIdOfRow(7), ""},
    {"Aux_CNPJ", dispatchIdOfRow(8), ""},
    {"Aux_InsEst", dispatchIdOfRow(9), ""},
    {"Aux_Ender", dispatchIdOfRow(10), ""},
    {"Aux_Bairro", dispatchIdOfRow(11), ""},
    {"Aux_Cidade", dispatchIdOfRow(12), ""},
    {"Aux_UF", dispatchIdOfRow(13), ""},
    {"Aux_Fone", dispatchIdOfRow(14), ""},
    {"Aux_Cep", dispatchIdOfRow(15), ""},
    {"eSQL", dispatchIdOfRow(16), ""},
    {"Conexao", dispatchIdOfRow(17), ""},
    {"Nome", dispatchIdOfRow(18), kTitleDescription},
    {"ContReg", dispatchIdOfRow(19), "define quantidade de registros"},
    {"Caption", dispatchIdOfRow(20), kTitleDescription},
    {"Condicao", dispatchIdOfRow(21), ""},
    {"CarregaCombo", dispatchIdOfRow(22), ""},
    {"FileAvi", dispatchIdOfRow(23), ""},
    {"CodigoCartao", dispatchIdOfRow(24), ""},
    {"URL", dispatchIdOfRow(25), ""},
    {"Cartao", dispatchIdOfRow(26), ""},
    {"MostraCartao", dispatchIdOfRow(27), ""},
    {"BackColor", dispatchIdOfRow(28),
     "Returns/sets the background color used to display text and graphics in an object."},
}};

struct EventIdentity {
    const char* name;
    qint32 dispatchId;
};

inline constexpr std::array<EventIdentity, 3> kEvents{{
    {"Click", 1},
    {"MudaCodigo", 2},
    {"WebService", 3},
}};

// The row of the table for a dispatch identifier, or nullptr.
BRELUX_EXPORT const PropertyIdentity* propertyByDispatchId(qint32 dispatchId);
BRELUX_EXPORT const EventIdentity* eventByDispatchId(qint32 dispatchId);

}  // namespace brelux
