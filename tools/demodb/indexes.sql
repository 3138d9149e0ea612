-- Indexes of the selector's searches, made once the rows are in (faster than growing them row by
-- row). cf_codigo needs none of its own: the primary key's index serves the search by code.
-- PostgreSQL also gets trigram indexes on cf_nome and cf_apelido, and both engines the indexes of
-- the selector's search by meaning (see main.cpp).

CREATE INDEX clifor_nome ON clifor (cf_nome);
CREATE INDEX clifor_docto ON clifor (cf_docto);
CREATE INDEX clifor_fone ON clifor (cf_fone);
