-- The demo company database: the tables the launcher and the party selector read.
-- One script for SQLite and PostgreSQL: portable types only, one statement per ";" at a line end.

-- Users of the sign-in. "senha" is kept as the suite's module programs read it.
CREATE TABLE usuario_system (
    login_id    VARCHAR(30) NOT NULL PRIMARY KEY,
    nome        VARCHAR(60) NOT NULL,
    senha       VARCHAR(30),
    supervisor  SMALLINT NOT NULL DEFAULT 0
);

-- Parties (clients and suppliers) of the selector.
CREATE TABLE clifor (
    cf_codigo       VARCHAR(10) NOT NULL PRIMARY KEY,
    cf_tipo         CHAR(1) NOT NULL,
    cf_nome         VARCHAR(60) NOT NULL,
    cf_apelido      VARCHAR(40),
    cf_docto        VARCHAR(18),
    cf_fone         VARCHAR(16),
    cf_ender        VARCHAR(60),
    cf_bairro       VARCHAR(40),
    cf_cidade       VARCHAR(40),
    cf_uf           CHAR(2),
    cf_desabilitado CHAR(1) NOT NULL DEFAULT 'N'
);

-- Company parameters: table 0, position '15' orders the selector's search modes.
CREATE TABLE parametros (
    par_tabela    INTEGER NOT NULL,
    par_posicao   VARCHAR(10) NOT NULL,
    par_descricao VARCHAR(255),
    PRIMARY KEY (par_tabela, par_posicao)
);

-- Card operators: each one with an abbreviation is a search mode of the selector.
CREATE TABLE pos (
    pos_codigo    INTEGER NOT NULL PRIMARY KEY,
    pos_abrev     VARCHAR(20),
    pos_descricao VARCHAR(60)
);
