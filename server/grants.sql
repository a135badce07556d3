-- The device user of the Tarvik program: exactly what the program uses on the central database,
-- nothing more. Devices read the company, its employees and its catalogue; they insert and
-- update clients and orders, insert, update and delete order items and attachments (a deletion
-- the technician made), read the log of deleted rows, and number new clients and orders with
-- fn_proximo_sequencial. Everything else (companies, employees, catalogue, deleting orders and
-- clients, the counters behind the numbers) belongs to the back office.
--
-- Load it as an administrator into the program's database, after schema.sql, with the user's
-- password (and, when not the defaults, its name and host) set in the same session:
--
--   mariadb tar_vik -e "SET @senha_dispositivo = 'a senha'; SOURCE server/grants.sql"
--
-- Optional: @usuario_dispositivo (default 'tar_vik'), @host_dispositivo (default '%'),
-- @exigir_tls_dispositivo (default 1: the server refuses this user without TLS).
-- Loading it again sets the password and leaves the user with exactly these grants.

EXECUTE IMMEDIATE IF(COALESCE(@senha_dispositivo, '') = '',
  'SIGNAL SQLSTATE ''45000'' SET MESSAGE_TEXT = ''grants.sql: defina @senha_dispositivo antes de carregar este arquivo''',
  'DO 0');
SET @conta_dispositivo = CONCAT(QUOTE(COALESCE(@usuario_dispositivo, 'tar_vik')), '@',
                                QUOTE(COALESCE(@host_dispositivo, '%')));
SET @tls_dispositivo = IF(COALESCE(@exigir_tls_dispositivo, 1) = 1, ' REQUIRE SSL', ' REQUIRE NONE');

EXECUTE IMMEDIATE CONCAT('CREATE USER IF NOT EXISTS ', @conta_dispositivo, ' IDENTIFIED BY ', QUOTE(@senha_dispositivo));
EXECUTE IMMEDIATE CONCAT('ALTER USER ', @conta_dispositivo, ' IDENTIFIED BY ', QUOTE(@senha_dispositivo), @tls_dispositivo);
EXECUTE IMMEDIATE CONCAT('REVOKE ALL PRIVILEGES, GRANT OPTION FROM ', @conta_dispositivo);

-- Read only.
EXECUTE IMMEDIATE CONCAT('GRANT SELECT ON empresas TO ', @conta_dispositivo);
EXECUTE IMMEDIATE CONCAT('GRANT SELECT ON funcionario TO ', @conta_dispositivo);
EXECUTE IMMEDIATE CONCAT('GRANT SELECT ON produto_servico TO ', @conta_dispositivo);
-- Read, insert and update; no DELETE.
EXECUTE IMMEDIATE CONCAT('GRANT SELECT, INSERT, UPDATE ON clientes TO ', @conta_dispositivo);
EXECUTE IMMEDIATE CONCAT('GRANT SELECT, INSERT, UPDATE ON ordem_servico TO ', @conta_dispositivo);
-- A deletion made on the device reaches the server; the triggers keep the row in the history and
-- its key in sinc_exclusoes.
EXECUTE IMMEDIATE CONCAT('GRANT SELECT, INSERT, UPDATE, DELETE ON ordem_servico_itens TO ', @conta_dispositivo);
EXECUTE IMMEDIATE CONCAT('GRANT SELECT, INSERT, UPDATE, DELETE ON ordem_servico_anexos TO ', @conta_dispositivo);
EXECUTE IMMEDIATE CONCAT('GRANT SELECT ON sinc_exclusoes TO ', @conta_dispositivo);
-- The history is written and never read back by the devices.
EXECUTE IMMEDIATE CONCAT('GRANT INSERT ON ordem_servico_historico TO ', @conta_dispositivo);
EXECUTE IMMEDIATE CONCAT('GRANT INSERT ON ordem_servico_itens_historico TO ', @conta_dispositivo);
EXECUTE IMMEDIATE CONCAT('GRANT INSERT ON ordem_servico_anexos_historico TO ', @conta_dispositivo);
-- Numbering. The function runs with its definer's rights (SQL SECURITY DEFINER), so the device
-- user needs no right on the counters table; older schemas declared it INVOKER.
ALTER FUNCTION fn_proximo_sequencial SQL SECURITY DEFINER;
EXECUTE IMMEDIATE CONCAT('GRANT EXECUTE ON FUNCTION fn_proximo_sequencial TO ', @conta_dispositivo);
